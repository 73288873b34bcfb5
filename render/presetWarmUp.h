// Start-up drawing of every built-in preset's kind of picture, and of every effect pass, off screen,
// so that what the renderer does on the first use of a kind of drawing (building its state
// variants, growing its buffers) is paid once at start-up instead of in the first frame after each
// switch or after an effect is first switched on.
#pragma once

#include "Global.h"
#include "PostProcessing.h"
#include "presetChain.h"

#include <cstddef>

class presetWarmUp {
public:
    // `real` lends its paths and colours to the scratch state the stand-ins draw against; the
    // chain of the stand-ins has the output's size. With `chains` (the preset table's), the stand-ins'
    // own chains join it as the presets' do, and draw into its one scene buffer.
    // With `output`, the passes of that chain are warmed up after the slots (RenderPass::warmUp).
    presetWarmUp(const Global& real, unsigned width, unsigned height, fx::PostProcessing* output = nullptr,
                 presets::chainRegistry* chains = nullptr);
    presetWarmUp(const presetWarmUp&) = delete;
    presetWarmUp& operator=(const presetWarmUp&) = delete;

    // Warms up to `count` more built-in slots, then the output chain's passes one a step; true
    // while some are left.
    bool step(int count);
    size_t warmed() const { return next; }
    size_t passesWarmed() const { return nextPass; }
    // Warms one slot out of turn.
    void warmSlot(size_t slot);

    // Frames each stand-in draws: the switch-in frame and one after it.
    static constexpr int FRAMES = 2;
    // Warms every slot.
    void warmAll();

private:
    Global scratch;
    fx::PostProcessing chain;
    size_t next = 0;
    fx::PostProcessing* output;
    presets::chainRegistry* chains;
    ofFbo passBuffers[2]; // the passes' scratch pair, freed after the last pass
    size_t nextPass = 0;
    void warmPass(size_t index);
};
