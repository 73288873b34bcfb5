// Zero-radius circles drawn once at start-up. Leans on the framework's style stack, which restores
// colour, fill, circle resolution and blend mode, and on the rasteriser drawing nothing for triangles
// without area.
#include "shapeWarmUp.h"

#include "ofBaseRenderer.h"
#include "ofGraphics.h"

namespace canvas {

void warmUpCircles(bool& done, std::initializer_list<int> resolutions, ofBlendMode mode) {
    if (done || !ofGetCurrentRenderer() || !ofGetCurrentRenderer()->usesGL()) return;
    done = true;
    ofPushStyle();
    ofFill();
    ofEnableBlendMode(mode);
    for (int resolution : resolutions) {
        ofSetCircleResolution(resolution);
        ofPushMatrix();
        ofTranslate(0, 0, 0);
        ofRotate(1);
        ofCircle(0, 0, 0);
        ofPopMatrix();
    }
    ofPopStyle();
}

} // namespace canvas
