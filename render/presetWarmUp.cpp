// Each built-in slot's class is made a second time (a stand-in), given a scratch Global and its own
// chain, switched in and drawn for a couple of frames into that chain's scene buffer, then deleted.
// Nothing of the program's own presets, Global, chain or window is touched; the random sequence,
// the circle resolution, the style and the GL state are put back after each stand-in, and its
// printing on standard output is held back (ofConsole::Silence), so every later frame is the one it
// would have been.
#include "presetWarmUp.h"

#include "builtinPresets.h"
#include "Preset.h"

#include "ofAppRunner.h"
#include "ofConsole.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofMath.h"

presetWarmUp::presetWarmUp(const Global& real, unsigned width, unsigned height, fx::PostProcessing* output,
                           presets::chainRegistry* chains)
    : output(output), chains(chains) {
    scratch.basePath = real.basePath;
    scratch.presetsPath = real.presetsPath;
    scratch.appName = real.appName;
    scratch.color1 = real.color1;
    scratch.color2 = real.color2;
    scratch.color3 = real.color3;
    scratch.color4 = real.color4;
    scratch.setPresetMod(1);
    // Loud, on the beat: the stand-ins take the paths that draw most, which are the ones whose
    // first use costs most.
    scratch.eq = {1.0f, 1.0f, 1.0f};
    scratch.beatEnvelope = {1.0f, 1.0f, 1.0f};
    scratch.beatInterval = {500, 1000, 250};
    scratch.magnitude = 2.0f;
    scratch.banger = 100;
    scratch.allocateEchoFbo(int(width), int(height));
    chain.init(width, height, false);
}

bool presetWarmUp::step(int count) {
    for (; count > 0 && next < BUILTIN_PRESET_COUNT; --count)
        warmSlot(next++);
    const size_t passCount = output ? output->passes.size() : 0;
    if (count > 0 && nextPass < passCount) warmPass(nextPass++);
    if (nextPass == passCount) {
        passBuffers[0].destroy();
        passBuffers[1].destroy();
    }
    return next < BUILTIN_PRESET_COUNT || nextPass < passCount;
}

// The GL state is put back afterwards, as after a stand-in.
void presetWarmUp::warmPass(size_t index) {
    ofPushStyle();
    ofPushMatrix();
    {
        ofScopedGLAttributes saved(GL_ALL_ATTRIB_BITS);
        output->warmUpPass(index, passBuffers);
    }
    ofPopMatrix();
    ofPopStyle();
}

void presetWarmUp::warmAll() {
    while (step(1)) {
    }
}

void presetWarmUp::warmSlot(size_t slot) {
    const std::string random = ofGetRandomState();
    auto& renderer = ofGetCurrentRenderer();
    const int circleResolution = renderer ? renderer->getCircleResolution() : 0;
    // The stand-in's lines (std::cout and printf alike) would read as the program's own switches.
    // Its refusals of outside files go on: the loader that refuses a file (a damaged model) says it
    // once for the program's preset and its stand-in alike.
    ofConsole::Silence quiet;
    ofPushStyle();
    ofPushMatrix();
    {
        ofScopedGLAttributes saved(GL_ALL_ATTRIB_BITS);
        if (Preset* standIn = createBuiltinPreset(slot)) {
            standIn->setGl(&scratch);
            if (chains) standIn->setChains(*chains);
            standIn->init();
            standIn->kill();
            standIn->active();
            standIn->init();
            for (int f = 0; f < FRAMES; ++f) {
                ofSetCircleResolution(24); // as the control window sets it in each of its frames
                standIn->update();
                chain.begin();
                standIn->draw();
                chain.end(false);
            }
            destroyBuiltinPreset(slot, standIn);
        }
    }
    ofPopMatrix();
    ofPopStyle();
    if (renderer && circleResolution > 0) ofSetCircleResolution(circleResolution);
    ofSetRandomState(random);
}
