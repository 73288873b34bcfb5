// Kaleidoscope of three drifting triangles with fading trails on the echo canvas, mirrored four ways.
#pragma once

#include "kaleidoDrift.h"

class nuvP03 final : public kaleidoDriftPreset {
public:
    nuvP03() : kaleidoDriftPreset(kaleido::throwKind::large) {}
    void init() override;
    void draw() override;
};
