// The blob, wave, solar, kaleidoscope and line preset tests' fixture: the recording fixture of the
// canvas tests, with the presets a test makes owned by the test and deleted as their own class.
#pragma once

#include "canvasPresetFixture.h"

namespace wavetest {

class WaveFixture : public canvastest::CanvasPresetTest {
protected:
    // Presets made here are owned by the test, as the shared fixture makes them.
    using presettest::RecordingPresetTest::make;
};

} // namespace wavetest
