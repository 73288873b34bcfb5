// Three filled blobs, one per band, wobbling and turning about the window centre.
#pragma once

#include "Preset.h"

class nuvBLOB01 : public Preset {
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
    // At the first init (the start-up indexing): one frame drawn where nobody sees it, so the first
    // frame after a switch does not build the driver's programs for the blobs.
    void warmUp();
    bool warmed = false;
};
