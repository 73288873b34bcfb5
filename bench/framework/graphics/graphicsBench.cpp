// Costs of the CPU side of drawing: tessellating a shape with a hole, sampling a row of curve
// vertices, and recording a frame of circles. Run: build-*/bench/framework/graphics/framework_graphics_bench
#include "ofGraphics.h"
#include "ofRecordingRenderer.h"
#include "ofShapeGeometry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {
void useRecording() {
    static auto rec = std::make_shared<ofRecordingRenderer>(1024, 768);
    rec->clearCommands();
    ofSetCurrentRenderer(rec, true);
}

// A rectangle with a polygon hole, as a cover with a disc cut out.
void BM_TessellateRectWithHole(benchmark::State& state) {
    const int sides = int(state.range(0));
    std::vector<std::vector<ofVec3f>> contours(2);
    contours[0] = {{-400, -300}, {400, -300}, {400, 300}, {-400, 300}};
    for (int i = 1; i <= sides; ++i) {
        const double a = TWO_PI * i / sides;
        contours[1].emplace_back(float(100 * std::cos(a)), float(100 * std::sin(a)), 0.0f);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ofTessellate(contours, OF_POLY_WINDING_ODD));
}
BENCHMARK(BM_TessellateRectWithHole)->Arg(6)->Arg(64);

// One outlined row of 101 curve vertices at resolution 20.
void BM_CurveRow(benchmark::State& state) {
    useRecording();
    ofNoFill();
    auto& rec = ofGetCurrentRenderer();
    for (auto _ : state) {
        ofBeginShape();
        for (int i = -50; i <= 50; ++i)
            ofCurveVertex(float(i * 12), float((i * 7) % 13));
        ofEndShape(false);
        static_cast<ofRecordingRenderer&>(*rec).clearCommands();
    }
}
BENCHMARK(BM_CurveRow);

// 1000 filled circles of resolution 20 recorded under a transform.
void BM_RecordCircles(benchmark::State& state) {
    useRecording();
    auto& rec = ofGetCurrentRenderer();
    for (auto _ : state) {
        ofPushMatrix();
        ofTranslate(512, 384);
        for (int i = 0; i < 1000; ++i)
            ofCircle(float(i % 100), float(i / 100), 5);
        ofPopMatrix();
        static_cast<ofRecordingRenderer&>(*rec).clearCommands();
    }
}
BENCHMARK(BM_RecordCircles);
} // namespace
