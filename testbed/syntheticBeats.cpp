// The fixed beat schedule that the kept-frame tests and the preset benchmark draw to, written once so
// that a benchmarked frame is the frame a test keeps. Leans on Global's audio results only.
#include "syntheticBeats.h"

#include "Global.h"

namespace testbed {

void syntheticBeats(Global& g, int frame) {
    const int period[3] = {30, 60, 15};
    const int offset[3] = {0, 15, 7};
    for (int b = 0; b < 3; ++b) {
        const int phase = ((frame - offset[b]) % period[b] + period[b]) % period[b];
        g.beatEnvelope[b] = 1.0f - float(phase) / float(period[b]);
        g.beatInterval[b] = period[b] * 1000 / 60;
        g.eq[b] = 0.15f + 0.9f * g.beatEnvelope[b];
    }
    g.banger = frame % 30 == 0 ? 100 : int(g.banger * 0.8f);
    g.magnitude = g.eq[0] * 2;
}

} // namespace testbed
