// Sector mirroring around the centre: every angle folds into one (half) sector.
#pragma once

#include "SegmentsPass.h"

namespace fx {

class KaleidoSimplePass : public SegmentsPass {
public:
    using Ptr = std::shared_ptr<KaleidoSimplePass>;
    KaleidoSimplePass(const ofVec2f& aspect, bool arb, float segments = 1.0f);
};

} // namespace fx
