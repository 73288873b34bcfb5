// Tiling and mirroring along x, y or both, scrolling with time.
#pragma once

#include "SegmentsPass.h"

namespace fx {

class SplitPass : public SegmentsPass {
public:
    using Ptr = std::shared_ptr<SplitPass>;
    SplitPass(const ofVec2f& aspect, bool arb, float segments = 1.0f);

protected:
    void setExtraUniforms() override;
};

} // namespace fx
