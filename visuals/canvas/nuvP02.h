// Kaleidoscope of three drifting triangles with fading trails on the echo canvas, mirrored four ways.
#pragma once

#include "kaleidoDrift.h"

class nuvP02 final : public kaleidoDriftPreset {
public:
    nuvP02() : kaleidoDriftPreset(kaleido::throwKind::outline) {}
    void init() override;
    void draw() override;
};
