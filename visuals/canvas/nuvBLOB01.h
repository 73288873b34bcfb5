// Three filled blobs, one per band, wobbling and turning about the window centre.
#pragma once

#include "Preset.h"

class nuvBLOB01 final : public Preset {
public:
    void init() override;
    void resize() override;
    void update() override;
    void draw() override;
    // One blob at (x, y) of the current frame, filled twice.
    void drawBlob(int x, int y, int size);

    int blobX[3] = {};
    int blobY[3] = {};
    int blobSize[3] = {};
    int wobble = 0;
    int wobbleSpeed = 0;
    float phase = 0;

private:
    // The blob of drawBlob filled once: an opaque colour filled a second time over itself only
    // repeats its pixels.
    void drawBlobOnce(int x, int y, int size);
};
