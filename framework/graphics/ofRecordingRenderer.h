// A renderer that draws nothing and records every drawing command with the state it was drawn in,
// for tests. It keeps its own matrix, view and style stacks and never touches GL.
//
// Recorded vertices are in world coordinates: local coordinates multiplied by the model-view matrix
// (not the projection). Its screen set-ups put the whole screen transform into the projection and
// leave the model-view at identity, so after setupScreenPerspective/Ortho a shape drawn with no
// further transform is recorded in window pixels (origin top-left, y down); project() maps a world
// point to window pixels through the projection and viewport.
#pragma once

#include "ofBaseRenderer.h"

#include <string>
#include <vector>

enum class ofDrawKind {
    Rectangle,
    Circle,
    Ellipse,
    Line,
    Triangle,
    Polygon, // ofBeginShape/ofEndShape: triangles when filled, one line strip/loop per contour otherwise
    Polyline,
    Mesh,
    Texture,
    BackgroundGradient,
    Clear,
    ClearAlpha,
    State, // enable/disable events (lighting, lights, fog, ...)
};

// A colour in 0..255 units exactly as set (no clamping).
struct ofRecordedColor {
    float r = 255, g = 255, b = 255, a = 255;
};

struct ofDrawCommand {
    ofDrawKind kind;
    ofPrimitiveMode mode = OF_PRIMITIVE_TRIANGLE_FAN; // how `vertices` are to be read
    std::vector<ofVec3f> vertices;                    // after the model-view (indices expanded)
    std::vector<ofFloatColor> colors;                 // per-vertex colours (meshes, gradients)
    std::vector<ofVec2f> texCoords;                   // meshes and textured quads
    std::vector<float> args;                          // the call's own arguments, local coordinates
    ofRecordedColor color;                            // current colour
    bool fill = true;
    ofBlendMode blendMode = OF_BLENDMODE_DISABLED;
    bool depthTest = false;
    bool lighting = false;
    bool smoothing = false;
    float lineWidth = 1;
    float pointSize = 1;
    int circleResolution = 20;
    ofPolyRenderMode renderType = OF_MESH_FILL; // meshes
    unsigned int textureId = 0;                 // textured quads
    unsigned int textureTarget = 0;
    ofGradientMode gradientMode = OF_GRADIENT_LINEAR;
    std::string state; // State: "lighting", "light<N>", "light<N>Position", "light<N>Diffuse",
                       // "smoothLighting", "ambient", "fog", "fogParams", ...
    bool on = false;   // State: enabled or not
};

class ofRecordingRenderer : public ofBaseRenderer {
public:
    // The initial viewport is (0, 0, width, height).
    explicit ofRecordingRenderer(float width = 1024, float height = 768);

    bool usesGL() const override { return false; }
    std::string getType() const override { return "recording"; }

    const std::vector<ofDrawCommand>& getCommands() const { return commands; }
    std::vector<ofDrawCommand> getCommands(ofDrawKind kind) const;
    size_t count(ofDrawKind kind) const;
    // Forgets the recorded commands (state and stacks stay).
    void clearCommands() { commands.clear(); }
    // A world point in window pixels (top-left origin) through the current projection and viewport.
    ofVec3f project(const ofVec3f& world) const;
    size_t getMatrixStackDepth() const { return modelviewStack.size(); }
    size_t getViewStackDepth() const { return viewStack.size(); }

    void drawRectangle(float x, float y, float z, float w, float h) override;
    void drawCircle(float x, float y, float z, float radius) override;
    void drawEllipse(float x, float y, float z, float width, float height) override;
    void drawLine(float x1, float y1, float z1, float x2, float y2, float z2) override;
    void drawTriangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3,
                      float z3) override;
    void drawPolygon(const std::vector<ofPolyline>& contours) override;
    void draw(const ofPolyline& poly) override;
    void draw(const ofMesh& mesh, ofPolyRenderMode renderType, bool useColors, bool useTextures,
              bool useNormals) override;
    void drawTexture(unsigned int textureId, unsigned int textureTarget, float x, float y, float z, float w,
                     float h, float s0, float t0, float s1, float t1) override;
    void drawBackgroundGradient(const ofColor& start, const ofColor& end, ofGradientMode mode) override;

    void pushMatrix() override;
    void popMatrix() override;
    void translate(float x, float y, float z) override;
    void rotate(float degrees, float axisX, float axisY, float axisZ) override;
    void scale(float x, float y, float z) override;
    void matrixMode(ofMatrixMode mode) override { currentMode = mode; }
    ofMatrixMode getMatrixMode() const override { return currentMode; }
    void loadIdentityMatrix() override;
    void loadMatrix(const ofMatrix4x4& m) override;
    void multMatrix(const ofMatrix4x4& m) override;
    ofMatrix4x4 getCurrentMatrix(ofMatrixMode mode) const override;

    void pushView() override;
    void popView() override;
    void viewport(float x, float y, float w, float h) override;
    using ofBaseRenderer::viewport;
    ofRectangle getCurrentViewport() const override { return view; }
    void setupScreenPerspective(float w = 0, float h = 0, float fov = 60, float nearDist = 0,
                                float farDist = 0) override;
    void setupScreenOrtho(float w = 0, float h = 0, float nearDist = -1, float farDist = 1) override;
    void setVFlip(bool flip) override;
    bool isVFlipped() const override { return vFlip; }

    void clear(float r, float g, float b, float a) override;
    void clearAlpha() override;
    void enableAntiAliasing(bool on) override { recordState("antiAliasing", on); }

    void enableLighting(bool on) override;
    void enableLight(int index, bool on) override;
    // Recorded as State "light<N>Position" and "light<N>Diffuse", the values as given in args.
    void setLightPosition(int index, const ofVec4f& position) override;
    void setLightDiffuseColor(int index, const ofFloatColor& c) override;
    void setSmoothLighting(bool smooth) override { recordState("smoothLighting", smooth); }
    void setGlobalAmbientColor(const ofFloatColor& c) override;
    void enableFog(bool on) override {
        fog = on;
        recordState("fog", on);
    }
    void setFog(const ofFogSettings& fog) override;
    void notifyState(const std::string& what, bool on) override { recordState(what, on); }

protected:
    void applyColor(float, float, float, float) override {}
    void applyLineWidth(float) override {}
    void applyBlendMode(ofBlendMode) override {}
    void applyLineSmoothing(bool) override {}
    void applyDepthTest(bool) override {}

private:
    struct View {
        ofRectangle viewport;
        ofMatrix4x4 projection, modelview;
        ofMatrixMode mode;
        bool vFlip;
    };
    ofMatrix4x4& current();
    ofDrawCommand& record(ofDrawKind kind, ofPrimitiveMode mode, const std::vector<ofVec3f>& local);
    void recordState(const std::string& what, bool on);
    void setProjection(const ofMatrix4x4& p);

    std::vector<ofDrawCommand> commands;
    ofMatrix4x4 modelview, projection, texture;
    std::vector<ofMatrix4x4> modelviewStack, projectionStack, textureStack;
    ofMatrixMode currentMode = OF_MATRIX_MODELVIEW;
    ofRectangle view;
    std::vector<View> viewStack;
    bool vFlip = false;
};
