// The fixed-function OpenGL backend (compatibility profile): immediate mode for shapes, client arrays
// for meshes, GLU for the screen perspective and tessellation. It keeps no matrices or viewport of
// its own beyond the view stack, so one renderer serves every context: GL state is per context.
// Shapes draw in the colour this renderer last gave the current context (setColor, a style pop, a
// mesh restoring it); a glColor of one's own between setColor and a shape is not seen by the shape.
#pragma once

#include "ofBaseRenderer.h"
#include "ofShapeGeometry.h"

#include <cstddef>
#include <vector>

// The GL primitive (GL_TRIANGLES, GL_LINES, ...) for a mesh mode.
unsigned int ofGetGLPrimitiveMode(ofPrimitiveMode mode);

class ofGLRenderer : public ofBaseRenderer {
public:
    // useShapeColor is accepted for compatibility; shapes always draw in the current colour.
    explicit ofGLRenderer(bool useShapeColor = true);

    bool usesGL() const override { return true; }
    std::string getType() const override { return "GL"; }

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
    void matrixMode(ofMatrixMode mode) override;
    ofMatrixMode getMatrixMode() const override;
    void loadIdentityMatrix() override;
    void loadMatrix(const ofMatrix4x4& m) override;
    void multMatrix(const ofMatrix4x4& m) override;
    ofMatrix4x4 getCurrentMatrix(ofMatrixMode mode) const override;

    void pushView() override;
    void popView() override;
    void viewport(float x, float y, float w, float h) override;
    using ofBaseRenderer::viewport;
    ofRectangle getCurrentViewport() const override;
    void setupScreenPerspective(float w = 0, float h = 0, float fov = 60, float nearDist = 0,
                                float farDist = 0) override;
    void setupScreenOrtho(float w = 0, float h = 0, float nearDist = -1, float farDist = 1) override;
    void setVFlip(bool flip) override;
    bool isVFlipped() const override { return vFlip; }

    void clear(float r, float g, float b, float a) override;
    void clearAlpha() override;
    void enableAntiAliasing(bool on) override;

    void enableLighting(bool on) override;
    void enableLight(int index, bool on) override;
    void setLightPosition(int index, const ofVec4f& position) override;
    void setLightDiffuseColor(int index, const ofFloatColor& c) override;
    void setSmoothLighting(bool smooth) override;
    void setGlobalAmbientColor(const ofFloatColor& c) override;
    void enableFog(bool on) override;
    void setFog(const ofFogSettings& fog) override;
    void enablePointSmoothing(bool on) override;

protected:
    void applyColor(float r, float g, float b, float a) override;
    void applyLineWidth(float width) override;
    void applyBlendMode(ofBlendMode mode) override;
    void applyLineSmoothing(bool on) override;
    void applyDepthTest(bool on) override;
    void applyPointSize(float size) override;

private:
    struct View {
        int viewport[4];
        float projection[16];
        float modelview[16];
        int matrixMode;
        bool vFlip;
    };
    void drawVertices(int glMode, const std::vector<ofVec3f>& pts);
    void beginPrimitive(unsigned int glMode);
    // From this many pixels a filled ellipse is drawn with flat shading: below, the state changes
    // around it cost more than the interpolation they save.
    static constexpr float kFlatFillArea = 128 * 128;
    // From this width or height (local units) a filled ellipse goes through drawEvenFill.
    static constexpr float kEvenFillSize = 100;
    bool drawEvenFill(const ofUnitCircle& circle, float x, float y, float z, float width, float height);
    std::vector<ofVec3f> evenCorners; // drawEvenFill's scratch, kept for its storage
    std::vector<ofVec4f> evenClip;
    void applyFlip();
    // The colour last handed to glColor and the context it went to: GL keeps a current colour per
    // context, so it is only known to be this value while that context is current.
    float appliedColor[4] = {1, 1, 1, 1};
    const void* appliedColorContext = nullptr;
    std::vector<View> viewStack;
    bool vFlip = false;
    bool useShapeColor;
};
