// Costs of the GL backend's immediate-mode shapes at 1024x768, each iteration finished with glFinish
// so the rasteriser's share counts: runs of small and of large circles in changing colours (the
// particle presets' pattern), small ones in one colour, outlined ellipses, rectangles and lines.
// Run: LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24"
//      build-*/bench/framework/graphics/framework_graphics_gl_bench
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofShapeGeometry.h"

#include "benchGl.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
const int W = 1024;
const int H = 768;
const int kColours[3] = {0xff2040, 0x40ff20, 0x2040ff};

void frameStart() {
    ofViewport(0, 0, W, H);
    ofSetupScreenPerspective(W, H);
    ofClear(0, 0, 0, 255);
    ofFill();
}

// 630 filled circles of radius 6 at the given resolution, the colour changing at every circle.
void BM_GlCirclesChangingColour(benchmark::State& state) {
    ofSetCircleResolution(int(state.range(0)));
    for (auto _ : state) {
        frameStart();
        for (int i = 0; i < 630; ++i) {
            ofSetHexColor(kColours[i % 3]);
            ofCircle(float((i * 37) % W), float((i * 53) % H), 6);
        }
        glFinish();
    }
    ofSetCircleResolution(20);
}
BENCHMARK(BM_GlCirclesChangingColour)->Arg(24)->Arg(128)->Unit(benchmark::kMillisecond);

// 630 large filled circles (radius 20 to 60, the particle presets' loud frames), colour changing:
// the driver's per-draw memory matters here as much as the shapes.
void BM_GlLargeCircles(benchmark::State& state) {
    ofSetCircleResolution(24);
    for (auto _ : state) {
        frameStart();
        for (int i = 0; i < 630; ++i) {
            ofSetHexColor(kColours[i % 3]);
            ofCircle(float((i * 37) % W), float((i * 53) % H), float(20 + (i * 13) % 41));
        }
        glFinish();
    }
    ofSetCircleResolution(20);
}
BENCHMARK(BM_GlLargeCircles)->Unit(benchmark::kMillisecond);

// The same circles in one colour.
void BM_GlCirclesOneColour(benchmark::State& state) {
    ofSetCircleResolution(24);
    for (auto _ : state) {
        frameStart();
        ofSetHexColor(kColours[0]);
        for (int i = 0; i < 630; ++i)
            ofCircle(float((i * 37) % W), float((i * 53) % H), 6);
        glFinish();
    }
    ofSetCircleResolution(20);
}
BENCHMARK(BM_GlCirclesOneColour)->Unit(benchmark::kMillisecond);

// 300 outlined ellipses of resolution 60, translucent, colour changing.
void BM_GlEllipseOutlines(benchmark::State& state) {
    ofSetCircleResolution(60);
    for (auto _ : state) {
        frameStart();
        ofNoFill();
        ofEnableAlphaBlending();
        for (int i = 0; i < 300; ++i) {
            ofSetColor(255, (i * 7) % 256, 80, 160);
            ofEllipse(float((i * 37) % W), float((i * 53) % H), 40, 20);
        }
        ofDisableBlendMode();
        ofFill();
        glFinish();
    }
    ofSetCircleResolution(20);
}
BENCHMARK(BM_GlEllipseOutlines)->Unit(benchmark::kMillisecond);

// 1000 small rectangles and 1000 lines, colour changing.
void BM_GlRectsAndLines(benchmark::State& state) {
    for (auto _ : state) {
        frameStart();
        for (int i = 0; i < 1000; ++i) {
            ofSetHexColor(kColours[i % 3]);
            ofRect(float((i * 37) % W), float((i * 53) % H), 8, 5);
            ofLine(float((i * 41) % W), float((i * 29) % H), float((i * 43) % W), float((i * 31) % H));
        }
        glFinish();
    }
}
BENCHMARK(BM_GlRectsAndLines)->Unit(benchmark::kMillisecond);

// The CPU side of one outline: 24 ellipse points.
void BM_EllipsePoints(benchmark::State& state) {
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ofEllipsePoints(x, 10, 0, 30, 20, 24));
        x += 0.25f;
    }
}
BENCHMARK(BM_EllipsePoints);
} // namespace

int main(int argc, char** argv) {
    if (!openBenchWindow(W, H)) return 1;
    ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(false), true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
