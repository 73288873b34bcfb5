// Mirror segments by polar angle around the centre, with a shrunken mode for large negative counts.
#pragma once

#include "SegmentsPass.h"

namespace fx {

class KaleidoscopePass : public SegmentsPass {
public:
    using Ptr = std::shared_ptr<KaleidoscopePass>;
    KaleidoscopePass(const ofVec2f& aspect, bool arb, float segments = 1.0f);
};

} // namespace fx
