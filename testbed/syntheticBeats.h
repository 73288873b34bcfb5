// A fixed beat schedule in place of the audio analysis, for drawing presets the same way every time:
// the kept-frame tests and the preset benchmark run their frames to it.
#pragma once

class Global;

namespace testbed {

// The audio results of frame `frame` into `g`: kick, snare and hi-hat envelopes falling from 1 over
// 30, 60 and 15 frames (the snare 15 frames after the kick, the hi-hat 7), their intervals in
// milliseconds at 60 frames a second (500, 1000, 250), band levels following the envelopes, the
// banger 100 on every kick and four fifths of the last one (truncated) on the other frames, the
// magnitude twice the low band. The clock is the caller's.
void syntheticBeats(Global& g, int frame);

} // namespace testbed
