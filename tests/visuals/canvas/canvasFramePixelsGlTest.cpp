// Whole frames of the random square and circle fields, the blob system and the wave system, drawn
// through the output chain at a fixed seed, clock and audio, compared pixel by pixel with frames
// kept under tests/fixtures/canvas: the first frames after a switch at the controls another preset
// left, and frames with every group shown and both parameters up (or down, with the break on). A
// drawing rewrite may move any channel of any pixel by one 8-bit step at most.
// NUVIX_RECORD_FRAMES=1 writes the kept frames from the current drawing instead of comparing.
#include "../keptFrameFixture.h"

#include "nuv03.h"
#include "nuv04.h"
#include "nuvBLOB01.h"
#include "nuvWAV04.h"

#include <iterator>
#include <vector>

using namespace presetgltest;

namespace {

const FrameCase kCases[] = {
    // The first frame after a switch from a preset that left par1 and par2 down.
    {"switch", {1, -40, -60, false}, {1, -40, -60, false}, 1},
    // Three frames after a switch, the controls then turned up all the way.
    {"loaded", {3, 20, 30, false}, {8, 100, 100, false}, 3},
    // Half the groups, par1 up and par2 down, the break on.
    {"break", {1, 0, 0, false}, {5, 60, -70, true}, 4},
    // Every group shown with both parameters a little up, then a little down: the shapes stay
    // apart enough for most of them to show.
    {"up", {2, 0, 0, false}, {8, 10, 5, false}, 2},
    {"down", {2, 0, 0, false}, {6, -10, -8, false}, 3},
};

class CanvasFramePixelsGl : public KeptFrameTest {
protected:
    CanvasFramePixelsGl() : KeptFrameTest(11, 0x000000, "canvas", 6) {}

    template <class T> void expectKeptFrames(const char* id) {
        KeptFrameTest::expectKeptFrames<T>(id, kCases, std::size(kCases), 11);
    }
};

} // namespace

TEST_F(CanvasFramePixelsGl, RandomSquareToCrossKeepsItsFrames) {
    g.color1 = 0xFF8040;
    expectKeptFrames<nuv03>("03");
}

TEST_F(CanvasFramePixelsGl, RandomCircleToCrossKeepsItsFrames) {
    g.color4 = 0x203040;
    expectKeptFrames<nuv04>("04");
}

TEST_F(CanvasFramePixelsGl, BlobSystemKeepsItsFrames) {
    g.color4 = 0x406080;
    expectKeptFrames<nuvBLOB01>("BLOB01");
}

TEST_F(CanvasFramePixelsGl, WaveSystemKeepsItsFrames) {
    g.color4 = 0x304050;
    expectKeptFrames<nuvWAV04>("WAV04");
}
