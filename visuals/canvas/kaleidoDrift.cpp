// Shared start, resize and update of the drifting-triangle kaleidoscopes. Leans on the kaleidoscope
// pieces of KaleidoTriangle, Global's echo canvas and the framework's blend scope.
#include "kaleidoDrift.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "waveCommon.h"

void kaleidoDriftPreset::start(const char* id) {
    canvas::publishIdentity(*this, id);
    // Comes before the throw, which takes the half sizes as its bounds.
    resize();
    spin = 0;
    randomTriangle();
    lastMod = 1;
}

void kaleidoDriftPreset::resize() {
    kaleido::resizeCanvas(*gl, halfWidth, halfHeight);
}

void kaleidoDriftPreset::randomTriangle() {
    kaleido::throwAll(triangles, triangleCount, halfWidth, halfHeight, kind);
}

void kaleidoDriftPreset::update() {
    canvas::takeOverMod(*this);
    // A rethrow happens before the step, so the new triangles already move in this frame.
    if (canvas::takeOverBreak(*this)) randomTriangle();
    kaleido::driftStep(triangles, triangleCount, lastMod, halfWidth, halfHeight, kind, lastBreaker, gl->banger, spin);
}

// The parameter hides the member array of the same name, so `triangles()` below runs the caller's
// drawing.
void kaleidoDriftPreset::drawTrails(const std::function<void()>& triangles) {
    if (!canvas::echoReady(*gl)) return;
    gl->echoFbo.begin(true);
    ofPushMatrix();
    {
        ofScopedBlendMode blend(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
        ofSetCircleResolution(3);
        // Drawn before the triangles, so it dims only earlier frames: par1 = 20 gives alpha 100,
        // par1 = -80 gives 0.
        kaleido::coverCanvas(gl->color4, gl->par1 + 80, halfWidth, halfHeight);
        triangles();
        ofSetColor(255, 255, 255);
    }
    ofPopMatrix();
    // The canvas must stop being the render target before it is drawn to the window.
    gl->echoFbo.end();
    kaleido::showMirrored(*gl, halfWidth, halfHeight);
}
