// The output window's application as the programs run it: the output (mainApp) and a sound source
// whose step comes first in each output frame, so the frame draws from this frame's analysis. NUVIX
// gives it the audio input (SoundInput), the preview tool the bare analysis fed with its drum loop
// (SoundFull); either closes with the window's application, before the output goes.
#pragma once

#include "mainApp.h"

#include <utility>

class Global;

// Sound: anything with update(), the step that publishes its analysis into Global. It is made after
// the output, from the arguments that follow the Global pointer, so it is gone before the output goes.
template <class Sound> class outputWithSound : public mainApp {
public:
    template <class... SoundArgs>
    explicit outputWithSound(Global* g, SoundArgs&&... soundArgs)
        : mainApp(g), sound(std::forward<SoundArgs>(soundArgs)...) {}

    void update() override {
        sound.update();
        mainApp::update();
    }

    Sound sound;
};
