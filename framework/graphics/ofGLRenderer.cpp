// The fixed-function GL backend: shapes in immediate mode, meshes through client arrays, screen
// set-ups with gluPerspective/gluLookAt/glOrtho, and the vertical flip applied in clip space to every
// projection while a flipped target is bound. It queries GL for matrices and viewport instead of
// caching them, since GL state belongs to whichever context is current. Shapes are emitted straight
// from unit-circle tables with the colour given inside glBegin, so the driver batches runs of them.
#include "ofGLRenderer.h"

#include "ofGLContext.h"
#include "ofLog.h"
#include "ofMesh.h"
#include "ofPolyline.h"
#include "ofShapeGeometry.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

GLenum glMatrixModeOf(ofMatrixMode mode) {
    switch (mode) {
    case OF_MATRIX_PROJECTION:
        return GL_PROJECTION;
    case OF_MATRIX_TEXTURE:
        return GL_TEXTURE;
    case OF_MATRIX_MODELVIEW:
    default:
        return GL_MODELVIEW;
    }
}

GLenum glMatrixQueryOf(ofMatrixMode mode) {
    switch (mode) {
    case OF_MATRIX_PROJECTION:
        return GL_PROJECTION_MATRIX;
    case OF_MATRIX_TEXTURE:
        return GL_TEXTURE_MATRIX;
    case OF_MATRIX_MODELVIEW:
    default:
        return GL_MODELVIEW_MATRIX;
    }
}

// Unbinds array and element buffers so client-side pointers are read as addresses; restores them.
class ScopedClientArrays {
public:
    ScopedClientArrays() {
        if (!glBindBuffer) return;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &array);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &element);
        if (array) glBindBuffer(GL_ARRAY_BUFFER, 0);
        if (element) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    ~ScopedClientArrays() {
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        if (!glBindBuffer) return;
        if (array) glBindBuffer(GL_ARRAY_BUFFER, GLuint(array));
        if (element) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(element));
    }
    ScopedClientArrays(const ScopedClientArrays&) = delete;
    ScopedClientArrays& operator=(const ScopedClientArrays&) = delete;

private:
    GLint array = 0, element = 0;
};

// The window layer's registered lookup (a thread-local read under GLFW), not GLX's, which costs a
// microsecond, more than the shape it would guard.
const void* currentContext() {
    return ofGetCurrentGLContext();
}

} // namespace

ofGLRenderer::ofGLRenderer(bool useShapeColor) : useShapeColor(useShapeColor) {}

unsigned int ofGetGLPrimitiveMode(ofPrimitiveMode mode) {
    switch (mode) {
    case OF_PRIMITIVE_TRIANGLE_STRIP:
        return GL_TRIANGLE_STRIP;
    case OF_PRIMITIVE_TRIANGLE_FAN:
        return GL_TRIANGLE_FAN;
    case OF_PRIMITIVE_LINES:
        return GL_LINES;
    case OF_PRIMITIVE_LINE_STRIP:
        return GL_LINE_STRIP;
    case OF_PRIMITIVE_LINE_LOOP:
        return GL_LINE_LOOP;
    case OF_PRIMITIVE_POINTS:
        return GL_POINTS;
    case OF_PRIMITIVE_TRIANGLES:
    default:
        return GL_TRIANGLES;
    }
}

// ---- style hooks ----
void ofGLRenderer::applyColor(float r, float g, float b, float a) {
    glColor4f(r, g, b, a);
    appliedColor[0] = r;
    appliedColor[1] = g;
    appliedColor[2] = b;
    appliedColor[3] = a;
    appliedColorContext = currentContext();
}

void ofGLRenderer::applyLineWidth(float width) {
    if (width > 0) glLineWidth(width);
}

void ofGLRenderer::applyBlendMode(ofBlendMode mode) {
    if (mode == OF_BLENDMODE_DISABLED) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (glBlendEquation)
        glBlendEquation(mode == OF_BLENDMODE_SUBTRACT ? GL_FUNC_REVERSE_SUBTRACT : GL_FUNC_ADD);
    switch (mode) {
    case OF_BLENDMODE_ADD:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case OF_BLENDMODE_SUBTRACT:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case OF_BLENDMODE_MULTIPLY:
        glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case OF_BLENDMODE_SCREEN:
        glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
        break;
    case OF_BLENDMODE_ALPHA:
    default:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
}

void ofGLRenderer::applyLineSmoothing(bool on) {
    if (on) {
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        glEnable(GL_LINE_SMOOTH);
    } else {
        glDisable(GL_LINE_SMOOTH);
    }
}

void ofGLRenderer::applyDepthTest(bool on) {
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

void ofGLRenderer::applyPointSize(float size) {
    glPointSize(size);
}

void ofGLRenderer::enablePointSmoothing(bool on) {
    if (on)
        glEnable(GL_POINT_SMOOTH);
    else
        glDisable(GL_POINT_SMOOTH);
}

// ---- shapes ----
// glBegin, then GL's current colour again, now as a vertex value. The colour is the same either way;
// given inside glBegin/glEnd it becomes part of the driver's vertex format, so the next glColor
// no longer forces a separate draw for every shape and runs of shapes in changing colours go to
// the rasteriser together. Skipped while the colour GL holds in this context is not known.
void ofGLRenderer::beginPrimitive(unsigned int glMode) {
    glBegin(GLenum(glMode));
    if (appliedColorContext && appliedColorContext == currentContext()) glColor4fv(appliedColor);
}

void ofGLRenderer::drawVertices(int glMode, const std::vector<ofVec3f>& pts) {
    beginPrimitive(unsigned(glMode));
    for (const auto& p : pts)
        glVertex3f(p.x, p.y, p.z);
    glEnd();
}

// The corners of ofRectanglePoints, emitted without building the list.
void ofGLRenderer::drawRectangle(float x, float y, float z, float w, float h) {
    beginPrimitive(getFillMode() == OF_FILLED ? GL_TRIANGLE_FAN : GL_LINE_LOOP);
    glVertex3f(x, y, z);
    glVertex3f(x + w, y, z);
    glVertex3f(x + w, y + h, z);
    glVertex3f(x, y + h, z);
    glEnd();
}

void ofGLRenderer::drawCircle(float x, float y, float z, float radius) {
    drawEllipse(x, y, z, radius * 2, radius * 2);
}

// The points of ofEllipsePoints, from the same table. A large filled ellipse goes through
// drawEvenFill where its pixels cannot tell how it is cut into triangles: flat colour without
// lighting, fog, depth test or smoothed polygon edges. Small ones stay a plain fan: the queries
// drawEvenFill makes cost more than it saves there.
void ofGLRenderer::drawEllipse(float x, float y, float z, float width, float height) {
    const ofUnitCircle& circle = ofGetUnitCircle(getCircleResolution());
    const size_t n = circle.cos.size();
    if (getFillMode() == OF_FILLED && std::max(std::fabs(width), std::fabs(height)) >= kEvenFillSize &&
        !glIsEnabled(GL_LIGHTING) && !glIsEnabled(GL_FOG) &&
        !glIsEnabled(GL_DEPTH_TEST) && !glIsEnabled(GL_POLYGON_SMOOTH) &&
        drawEvenFill(circle, x, y, z, width, height))
        return;
    beginPrimitive(getFillMode() == OF_FILLED ? GL_TRIANGLE_FAN : GL_LINE_LOOP);
    for (size_t i = 0; i < n; ++i) {
        const ofVec3f p = circle.point(i, x, y, z, width, height);
        glVertex3f(p.x, p.y, p.z);
    }
    glEnd();
}

// The ellipse's corners through the current matrices into clip space, then its part in the view as
// even triangles on those same corners (nothing where it lies wholly outside). One colour for the
// whole shape, so a large one is filled with flat shading, which spares the rasteriser the colour
// interpolation of every pixel. False, with nothing drawn, where the clip coordinates leave the
// view volume in depth or behind the eye: GL clips there, each triangle on its own.
bool ofGLRenderer::drawEvenFill(const ofUnitCircle& circle, float x, float y, float z, float width,
                                float height) {
    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    if (polygonMode[0] != GL_FILL || polygonMode[1] != GL_FILL) return false;
    GLfloat mv[16], pr[16];
    GLint vp[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    glGetFloatv(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    if (vp[2] <= 0 || vp[3] <= 0) return false;
    double mvp[16]; // column-major, projection times model-view
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += double(pr[k * 4 + r]) * double(mv[c * 4 + k]);
            mvp[c * 4 + r] = sum;
        }
    const size_t n = circle.cos.size();
    evenCorners.resize(n);
    evenClip.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const ofVec3f p = circle.point(i, x, y, z, width, height);
        evenCorners[i] = p;
        double v[4];
        for (int r = 0; r < 4; ++r)
            v[r] = mvp[r] * p.x + mvp[4 + r] * p.y + mvp[8 + r] * p.z + mvp[12 + r];
        if (!(v[3] > 1e-6) || std::fabs(v[2]) > v[3] * 0.999) return false;
        evenClip[i] = ofVec4f(float(v[0]), float(v[1]), float(v[2]), float(v[3]));
    }
    // Four pixels of margin: far beyond any rounding between this product and the driver's.
    const std::vector<unsigned> tris = ofConvexFillIndices(evenClip, 8.0f / float(vp[2]), 8.0f / float(vp[3]));
    if (tris.empty()) return true;
    // The extent of what is drawn, in pixels of the view.
    float x0 = 1, x1 = -1, y0 = 1, y1 = -1;
    for (unsigned i : tris) {
        const float nx = std::clamp(evenClip[i].x / evenClip[i].w, -1.0f, 1.0f);
        const float ny = std::clamp(evenClip[i].y / evenClip[i].w, -1.0f, 1.0f);
        x0 = std::min(x0, nx), x1 = std::max(x1, nx), y0 = std::min(y0, ny), y1 = std::max(y1, ny);
    }
    const float area = (x1 - x0) * 0.5f * float(vp[2]) * (y1 - y0) * 0.5f * float(vp[3]);
    GLint shading = GL_SMOOTH;
    if (area >= kFlatFillArea) glGetIntegerv(GL_SHADE_MODEL, &shading);
    const bool flat = area >= kFlatFillArea && shading == GL_SMOOTH;
    if (flat) glShadeModel(GL_FLAT);
    beginPrimitive(GL_TRIANGLES);
    for (unsigned i : tris)
        glVertex3f(evenCorners[i].x, evenCorners[i].y, evenCorners[i].z);
    glEnd();
    if (flat) glShadeModel(GL_SMOOTH);
    return true;
}

void ofGLRenderer::drawLine(float x1, float y1, float z1, float x2, float y2, float z2) {
    beginPrimitive(GL_LINES);
    glVertex3f(x1, y1, z1);
    glVertex3f(x2, y2, z2);
    glEnd();
}

void ofGLRenderer::drawTriangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3,
                                float y3, float z3) {
    beginPrimitive(getFillMode() == OF_FILLED ? GL_TRIANGLES : GL_LINE_LOOP);
    glVertex3f(x1, y1, z1);
    glVertex3f(x2, y2, z2);
    glVertex3f(x3, y3, z3);
    glEnd();
}

void ofGLRenderer::drawPolygon(const std::vector<ofPolyline>& contours) {
    if (getFillMode() == OF_FILLED) {
        std::vector<std::vector<ofVec3f>> pts;
        for (const auto& c : contours)
            pts.push_back(c.getVertices());
        drawVertices(GL_TRIANGLES, ofTessellate(pts, getPolyMode()));
        return;
    }
    for (const auto& c : contours)
        drawVertices(c.isClosed() ? GL_LINE_LOOP : GL_LINE_STRIP, c.getVertices());
}

void ofGLRenderer::draw(const ofPolyline& poly) {
    drawVertices(poly.isClosed() ? GL_LINE_LOOP : GL_LINE_STRIP, poly.getVertices());
}

void ofGLRenderer::draw(const ofMesh& mesh, ofPolyRenderMode renderType, bool useColors, bool useTextures,
                        bool useNormals) {
    const size_t n = mesh.getNumVertices();
    if (n == 0) return;
    const bool indexed = mesh.hasIndices() && mesh.usingIndices() && renderType != OF_MESH_POINTS;
    if (indexed) {
        const auto& idx = mesh.getIndices();
        if (*std::max_element(idx.begin(), idx.end()) >= n) {
            ofLogWarning("ofGLRenderer") << "mesh index beyond its " << n << " vertices; not drawn";
            return;
        }
    }
    {
        ScopedClientArrays arrays;
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(ofVec3f), &mesh.getVertices()[0].x);
        if (useColors && mesh.getNumColors() >= n) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_FLOAT, sizeof(ofFloatColor), &mesh.getColors()[0].r);
        }
        if (useNormals && mesh.getNumNormals() >= n) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, sizeof(ofVec3f), &mesh.getNormals()[0].x);
        }
        if (useTextures && mesh.getNumTexCoords() >= n) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, sizeof(ofVec2f), &mesh.getTexCoords()[0].x);
        }
        glPushAttrib(GL_POLYGON_BIT);
        glPolygonMode(GL_FRONT_AND_BACK, renderType == OF_MESH_WIREFRAME ? GL_LINE : GL_FILL);
        if (renderType == OF_MESH_POINTS)
            glDrawArrays(GL_POINTS, 0, GLsizei(n));
        else if (indexed)
            glDrawElements(GLenum(ofGetGLPrimitiveMode(mesh.getMode())), GLsizei(mesh.getNumIndices()),
                           GL_UNSIGNED_INT, mesh.getIndices().data());
        else
            glDrawArrays(GLenum(ofGetGLPrimitiveMode(mesh.getMode())), 0, GLsizei(n));
        glPopAttrib();
    }
    // A colour array leaves the current colour undefined: restore the style's.
    const ofVec4f c = getColorRaw();
    applyColor(c.x / 255.0f, c.y / 255.0f, c.z / 255.0f, c.w / 255.0f);
}

void ofGLRenderer::drawTexture(unsigned int textureId, unsigned int textureTarget, float x, float y, float z,
                               float w, float h, float s0, float t0, float s1, float t1) {
    const GLenum target = textureTarget ? GLenum(textureTarget) : GLenum(GL_TEXTURE_2D);
    const GLenum bindingQuery =
        target == GL_TEXTURE_RECTANGLE ? GL_TEXTURE_BINDING_RECTANGLE : GL_TEXTURE_BINDING_2D;
    const GLboolean wasEnabled = glIsEnabled(target);
    GLint previous = 0;
    glGetIntegerv(bindingQuery, &previous);
    glEnable(target);
    glBindTexture(target, textureId);
    glBegin(GL_TRIANGLE_FAN);
    glTexCoord2f(s0, t0);
    glVertex3f(x, y, z);
    glTexCoord2f(s1, t0);
    glVertex3f(x + w, y, z);
    glTexCoord2f(s1, t1);
    glVertex3f(x + w, y + h, z);
    glTexCoord2f(s0, t1);
    glVertex3f(x, y + h, z);
    glEnd();
    glBindTexture(target, GLuint(previous));
    if (!wasEnabled) glDisable(target);
}

void ofGLRenderer::drawBackgroundGradient(const ofColor& start, const ofColor& end, ofGradientMode mode) {
    // Unlit, untextured, no depth test and no depth writes; blending stays as the style has it.
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    pushView();
    const ofRectangle vp = getCurrentViewport();
    setupScreenOrtho(vp.width, vp.height, -1, 1);
    draw(ofGradientMesh(vp.width, vp.height, start, end, mode), OF_MESH_FILL, true, false, false);
    popView();
    glPopAttrib();
    // The pop restored whatever colour this context had before, which need not be the last applied.
    appliedColorContext = nullptr;
}

// ---- matrices ----
void ofGLRenderer::pushMatrix() {
    glPushMatrix();
}

void ofGLRenderer::popMatrix() {
    GLint mode = 0, depth = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glGetIntegerv(mode == GL_PROJECTION ? GL_PROJECTION_STACK_DEPTH
                  : mode == GL_TEXTURE  ? GL_TEXTURE_STACK_DEPTH
                                        : GL_MODELVIEW_STACK_DEPTH,
                  &depth);
    if (depth <= 1) {
        ofLogWarning("ofGLRenderer") << "popMatrix without a matching pushMatrix";
        return;
    }
    glPopMatrix();
}

void ofGLRenderer::translate(float x, float y, float z) {
    glTranslatef(x, y, z);
}
void ofGLRenderer::rotate(float degrees, float axisX, float axisY, float axisZ) {
    glRotatef(degrees, axisX, axisY, axisZ);
}
void ofGLRenderer::scale(float x, float y, float z) {
    glScalef(x, y, z);
}
void ofGLRenderer::matrixMode(ofMatrixMode mode) {
    glMatrixMode(glMatrixModeOf(mode));
}

ofMatrixMode ofGLRenderer::getMatrixMode() const {
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    return mode == GL_PROJECTION ? OF_MATRIX_PROJECTION
           : mode == GL_TEXTURE  ? OF_MATRIX_TEXTURE
                                 : OF_MATRIX_MODELVIEW;
}

// In the projection mode a load keeps the clip-space flip of a flipped target.
void ofGLRenderer::loadIdentityMatrix() {
    glLoadIdentity();
    if (vFlip && getMatrixMode() == OF_MATRIX_PROJECTION) glScalef(1, -1, 1);
}

void ofGLRenderer::loadMatrix(const ofMatrix4x4& m) {
    if (vFlip && getMatrixMode() == OF_MATRIX_PROJECTION) {
        glLoadIdentity();
        glScalef(1, -1, 1);
        glMultMatrixf(m.getPtr());
    } else {
        glLoadMatrixf(m.getPtr());
    }
}

void ofGLRenderer::multMatrix(const ofMatrix4x4& m) {
    glMultMatrixf(m.getPtr());
}

ofMatrix4x4 ofGLRenderer::getCurrentMatrix(ofMatrixMode mode) const {
    float m[16];
    glGetFloatv(glMatrixQueryOf(mode), m);
    return ofMatrix4x4(m);
}

// ---- views ----
void ofGLRenderer::pushView() {
    View v;
    glGetIntegerv(GL_VIEWPORT, v.viewport);
    glGetFloatv(GL_PROJECTION_MATRIX, v.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, v.modelview);
    glGetIntegerv(GL_MATRIX_MODE, &v.matrixMode);
    v.vFlip = vFlip;
    viewStack.push_back(v);
}

void ofGLRenderer::popView() {
    if (viewStack.empty()) {
        ofLogWarning("ofGLRenderer") << "popView without a matching pushView";
        return;
    }
    const View v = viewStack.back();
    viewStack.pop_back();
    glViewport(v.viewport[0], v.viewport[1], v.viewport[2], v.viewport[3]);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(v.projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(v.modelview);
    glMatrixMode(GLenum(v.matrixMode));
    vFlip = v.vFlip;
    glFrontFace(vFlip ? GL_CW : GL_CCW);
}

void ofGLRenderer::viewport(float x, float y, float w, float h) {
    glViewport(GLint(x), GLint(y), GLsizei(std::max(0.0f, w)), GLsizei(std::max(0.0f, h)));
}

ofRectangle ofGLRenderer::getCurrentViewport() const {
    GLint v[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, v);
    return ofRectangle(float(v[0]), float(v[1]), float(v[2]), float(v[3]));
}

void ofGLRenderer::setupScreenPerspective(float w, float h, float fov, float nearDist, float farDist) {
    const ofRectangle vp = getCurrentViewport();
    if (w <= 0) w = vp.width;
    if (h <= 0) h = vp.height;
    if (h <= 0) return;
    const float dist = (h * 0.5f) / std::tan(float(fov * 0.5f * DEG_TO_RAD));
    if (nearDist == 0) nearDist = dist / 10.0f;
    if (farDist == 0) farDist = dist * 10.0f;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (vFlip) glScalef(1, -1, 1);
    gluPerspective(fov, double(w) / double(h), nearDist, farDist);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(w / 2, h / 2, dist, w / 2, h / 2, 0, 0, 1, 0);
    glScalef(1, -1, 1);
    glTranslatef(0, -h, 0);
}

void ofGLRenderer::setupScreenOrtho(float w, float h, float nearDist, float farDist) {
    const ofRectangle vp = getCurrentViewport();
    if (w <= 0) w = vp.width;
    if (h <= 0) h = vp.height;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (vFlip) glScalef(1, -1, 1);
    glOrtho(0, w, h, 0, nearDist, farDist);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ofGLRenderer::setVFlip(bool flip) {
    if (flip == vFlip) return;
    vFlip = flip;
    GLint mode = 0;
    float p[16];
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(1, -1, 1);
    glMultMatrixf(p);
    glMatrixMode(GLenum(mode));
    // Flipping mirrors the winding on screen: keep front faces front.
    glFrontFace(vFlip ? GL_CW : GL_CCW);
}

// ---- clearing and state ----
void ofGLRenderer::clear(float r, float g, float b, float a) {
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ofGLRenderer::clearAlpha() {
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
}

void ofGLRenderer::enableAntiAliasing(bool on) {
    if (on)
        glEnable(GL_MULTISAMPLE);
    else
        glDisable(GL_MULTISAMPLE);
}

void ofGLRenderer::enableLighting(bool on) {
    lighting = on;
    if (on) {
        glEnable(GL_LIGHTING);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_NORMALIZE);
    } else {
        glDisable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_NORMALIZE);
    }
}

void ofGLRenderer::enableLight(int index, bool on) {
    if (index < 0 || index > 7) return;
    if (on)
        glEnable(GLenum(GL_LIGHT0 + index));
    else
        glDisable(GLenum(GL_LIGHT0 + index));
}

void ofGLRenderer::setLightPosition(int index, const ofVec4f& position) {
    if (index < 0 || index > 7) return;
    const GLfloat v[4] = {position.x, position.y, position.z, position.w};
    glLightfv(GLenum(GL_LIGHT0 + index), GL_POSITION, v);
}

void ofGLRenderer::setLightDiffuseColor(int index, const ofFloatColor& c) {
    if (index < 0 || index > 7) return;
    const GLfloat v[4] = {c.r, c.g, c.b, c.a};
    glLightfv(GLenum(GL_LIGHT0 + index), GL_DIFFUSE, v);
}

void ofGLRenderer::setSmoothLighting(bool smooth) {
    glShadeModel(smooth ? GL_SMOOTH : GL_FLAT);
}

void ofGLRenderer::setGlobalAmbientColor(const ofFloatColor& c) {
    const float v[4] = {c.r, c.g, c.b, c.a};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, v);
}

void ofGLRenderer::enableFog(bool on) {
    fog = on;
    if (on)
        glEnable(GL_FOG);
    else
        glDisable(GL_FOG);
}

void ofGLRenderer::setFog(const ofFogSettings& fog) {
    const GLint mode = fog.mode == OF_FOG_EXP ? GL_EXP : fog.mode == OF_FOG_EXP2 ? GL_EXP2 : GL_LINEAR;
    glFogi(GL_FOG_MODE, mode);
    glFogf(GL_FOG_DENSITY, fog.density);
    glFogf(GL_FOG_START, fog.start);
    glFogf(GL_FOG_END, fog.end);
    const float c[4] = {fog.color.r, fog.color.g, fog.color.b, fog.color.a};
    glFogfv(GL_FOG_COLOR, c);
}
