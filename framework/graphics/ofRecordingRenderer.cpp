// The recording backend: keeps model-view, projection and texture stacks and a view stack on the CPU
// (using ofMatrix4x4's GL-style composition), and appends one ofDrawCommand per drawing call with
// its vertices in world coordinates and the style it was drawn with. No GL call is made.
#include "ofRecordingRenderer.h"

#include "ofLog.h"
#include "ofMesh.h"
#include "ofPolyline.h"
#include "ofShapeGeometry.h"

#include <cmath>

namespace {
// Negates y in clip space. Multiplied on the right of a projection it acts last, and it is its own
// inverse, so applying it twice restores the projection.
const ofMatrix4x4 kFlip = ofMatrix4x4::newScaleMatrix(1, -1, 1);
}

ofRecordingRenderer::ofRecordingRenderer(float width, float height) : view(0, 0, width, height) {}

// Returns copies in recording order, so the result survives clearCommands() and later drawing,
// unlike references into the list itself.
std::vector<ofDrawCommand> ofRecordingRenderer::getCommands(ofDrawKind kind) const {
    std::vector<ofDrawCommand> out;
    for (const auto& c : commands)
        if (c.kind == kind) out.push_back(c);
    return out;
}

size_t ofRecordingRenderer::count(ofDrawKind kind) const {
    size_t n = 0;
    for (const auto& c : commands)
        n += c.kind == kind;
    return n;
}

ofVec3f ofRecordingRenderer::project(const ofVec3f& world) const {
    const ofVec3f ndc = projection.preMult(world);
    // Maps -1..1 to the viewport, with y turned over because clip space points up and window
    // pixels point down. In a 1024x768 view at the origin, (0, 0) becomes (512, 384) and y = 1
    // becomes pixel row 0. Depth goes to 0..1.
    return ofVec3f(view.x + (ndc.x + 1) * 0.5f * view.width, view.y + (1 - ndc.y) * 0.5f * view.height,
                   (ndc.z + 1) * 0.5f);
}

ofMatrix4x4& ofRecordingRenderer::current() {
    switch (currentMode) {
    case OF_MATRIX_PROJECTION:
        return projection;
    case OF_MATRIX_TEXTURE:
        return texture;
    case OF_MATRIX_MODELVIEW:
    default:
        return modelview;
    }
}

// Shared by all the drawing and state calls. The returned reference points into the commands
// vector, so callers must fill in the extra fields before anything else is recorded, as growth may
// move the elements.
ofDrawCommand& ofRecordingRenderer::record(ofDrawKind kind, ofPrimitiveMode mode,
                                           const std::vector<ofVec3f>& local) {
    ofDrawCommand c;
    c.kind = kind;
    c.mode = mode;
    c.vertices.reserve(local.size());
    // Transformed now, with the model-view of this moment, so later matrix changes leave the
    // recorded vertices alone.
    for (const auto& v : local)
        c.vertices.push_back(modelview.preMult(v));
    const ofVec4f raw = getColorRaw();
    c.color = ofRecordedColor{raw.x, raw.y, raw.z, raw.w};
    c.fill = getFillMode() == OF_FILLED;
    c.blendMode = getBlendMode();
    c.depthTest = getDepthTest();
    c.lighting = getLighting();
    c.smoothing = getLineSmoothing();
    c.pointSize = getPointSize();
    c.lineWidth = getLineWidth();
    c.circleResolution = getCircleResolution();
    commands.push_back(std::move(c));
    return commands.back();
}

void ofRecordingRenderer::recordState(const std::string& what, bool on) {
    // A state event has no geometry: the vertex list is empty and the points mode is only a
    // placeholder.
    ofDrawCommand& c = record(ofDrawKind::State, OF_PRIMITIVE_POINTS, {});
    c.state = what;
    c.on = on;
}

// ---- shapes ----
void ofRecordingRenderer::drawRectangle(float x, float y, float z, float w, float h) {
    // The same four corners serve both modes: a fan fills them and a loop closes the outline. args
    // keeps the untransformed call values, so they can be checked whatever the model-view was.
    const bool filled = getFillMode() == OF_FILLED;
    record(ofDrawKind::Rectangle, filled ? OF_PRIMITIVE_TRIANGLE_FAN : OF_PRIMITIVE_LINE_LOOP,
           ofRectanglePoints(x, y, z, w, h))
        .args = {x, y, z, w, h};
}

void ofRecordingRenderer::drawCircle(float x, float y, float z, float radius) {
    const bool filled = getFillMode() == OF_FILLED;
    // ofEllipsePoints takes full width and height, hence the doubled radius. A resolution below 3
    // still yields 3 vertices, while the command's circleResolution keeps the value as set.
    record(ofDrawKind::Circle, filled ? OF_PRIMITIVE_TRIANGLE_FAN : OF_PRIMITIVE_LINE_LOOP,
           ofEllipsePoints(x, y, z, radius * 2, radius * 2, getCircleResolution()))
        .args = {x, y, z, radius};
}

void ofRecordingRenderer::drawEllipse(float x, float y, float z, float width, float height) {
    const bool filled = getFillMode() == OF_FILLED;
    record(ofDrawKind::Ellipse, filled ? OF_PRIMITIVE_TRIANGLE_FAN : OF_PRIMITIVE_LINE_LOOP,
           ofEllipsePoints(x, y, z, width, height, getCircleResolution()))
        .args = {x, y, z, width, height};
}

void ofRecordingRenderer::drawLine(float x1, float y1, float z1, float x2, float y2, float z2) {
    record(ofDrawKind::Line, OF_PRIMITIVE_LINES, {ofVec3f(x1, y1, z1), ofVec3f(x2, y2, z2)}).args = {
        x1, y1, z1, x2, y2, z2};
}

void ofRecordingRenderer::drawTriangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3,
                                       float y3, float z3) {
    const bool filled = getFillMode() == OF_FILLED;
    record(ofDrawKind::Triangle, filled ? OF_PRIMITIVE_TRIANGLES : OF_PRIMITIVE_LINE_LOOP,
           {ofVec3f(x1, y1, z1), ofVec3f(x2, y2, z2), ofVec3f(x3, y3, z3)})
        .args = {x1, y1, z1, x2, y2, z2, x3, y3, z3};
}

void ofRecordingRenderer::drawPolygon(const std::vector<ofPolyline>& contours) {
    // Filled contours are tessellated together, so the winding rule can cut holes across them, and
    // they give one command even if no triangle results. Outlines give one command per contour: a
    // ring made of two contours counts as 1 filled and 2 unfilled.
    if (getFillMode() == OF_FILLED) {
        std::vector<std::vector<ofVec3f>> pts;
        for (const auto& c : contours)
            pts.push_back(c.getVertices());
        record(ofDrawKind::Polygon, OF_PRIMITIVE_TRIANGLES, ofTessellate(pts, getPolyMode()));
        return;
    }
    for (const auto& c : contours)
        record(ofDrawKind::Polygon, c.isClosed() ? OF_PRIMITIVE_LINE_LOOP : OF_PRIMITIVE_LINE_STRIP,
               c.getVertices());
}

void ofRecordingRenderer::draw(const ofPolyline& poly) {
    // Follows the polyline's closed flag alone; the fill mode is copied into the command but does
    // not change the vertices.
    record(ofDrawKind::Polyline, poly.isClosed() ? OF_PRIMITIVE_LINE_LOOP : OF_PRIMITIVE_LINE_STRIP,
           poly.getVertices());
}

void ofRecordingRenderer::draw(const ofMesh& mesh, ofPolyRenderMode renderType, bool useColors,
                               bool useTextures, bool useNormals) {
    // Point rendering takes each stored vertex once and ignores the indices. Other render types
    // expand the indices, so the vertices can be read straight through in the mesh's own mode.
    const bool points = renderType == OF_MESH_POINTS;
    ofDrawCommand& c = record(ofDrawKind::Mesh, points ? OF_PRIMITIVE_POINTS : mesh.getMode(),
                              points ? mesh.getVertices() : ofExpandedVertices(mesh));
    c.renderType = renderType;
    // Applies the index expansion of ofExpandedVertices to a per-vertex attribute, so entry k
    // belongs to vertex k as long as the attribute has one entry per mesh vertex. Indices 0, 2, 1
    // over colours A, B, C give A, C, B.
    auto expand = [&](const auto& attr) {
        // The decay strips const and the reference, giving a fresh container of the same type as
        // the returned copy of attr; a lambda's return statements must agree on one type.
        std::decay_t<decltype(attr)> out;
        if (points || !mesh.hasIndices() || !mesh.usingIndices()) return attr;
        for (ofIndexType i : mesh.getIndices())
            if (i < attr.size()) out.push_back(attr[i]);
        return out;
    };
    if (useColors && mesh.hasColors()) c.colors = expand(mesh.getColors());
    if (useTextures && mesh.hasTexCoords()) c.texCoords = expand(mesh.getTexCoords());
}

void ofRecordingRenderer::drawTexture(unsigned int textureId, unsigned int textureTarget, float x, float y,
                                      float z, float w, float h, float s0, float t0, float s1, float t1) {
    ofDrawCommand& c =
        record(ofDrawKind::Texture, OF_PRIMITIVE_TRIANGLE_FAN, ofRectanglePoints(x, y, z, w, h));
    c.textureId = textureId;
    c.textureTarget = textureTarget;
    // Same corner order as ofRectanglePoints: (x, y), (x + w, y), (x + w, y + h), (x, y + h).
    c.texCoords = {ofVec2f(s0, t0), ofVec2f(s1, t0), ofVec2f(s1, t1), ofVec2f(s0, t1)};
    c.args = {x, y, z, w, h, s0, t0, s1, t1};
}

void ofRecordingRenderer::drawBackgroundGradient(const ofColor& start, const ofColor& end,
                                                 ofGradientMode mode) {
    // Recorded in viewport pixels, as the GL backend draws it (its own orthographic set-up).
    const ofMesh mesh = ofGradientMesh(view.width, view.height, start, end, mode);
    // record() multiplies by the model-view, so it is set to identity for this one call and put
    // back straight after; otherwise the caller's transform would move the background.
    const ofMatrix4x4 saved = modelview;
    modelview.makeIdentityMatrix();
    ofDrawCommand& c = record(ofDrawKind::BackgroundGradient, mesh.getMode(), mesh.getVertices());
    modelview = saved;
    c.colors = mesh.getColors();
    c.gradientMode = mode;
    // Overrides the value record() copied from the current style.
    c.depthTest = false;
    c.args = {float(start.r), float(start.g), float(start.b), float(start.a),
              float(end.r),   float(end.g),   float(end.b),   float(end.a)};
}

// ---- matrices ----
void ofRecordingRenderer::pushMatrix() {
    switch (currentMode) {
    case OF_MATRIX_PROJECTION:
        projectionStack.push_back(projection);
        break;
    case OF_MATRIX_TEXTURE:
        textureStack.push_back(texture);
        break;
    default:
        modelviewStack.push_back(modelview);
        break;
    }
}

void ofRecordingRenderer::popMatrix() {
    // Must pick the same stack as pushMatrix() and the same matrix as current(). The mode at the
    // time of the pop decides, so a push and its pop need the same matrix mode.
    std::vector<ofMatrix4x4>& stack = currentMode == OF_MATRIX_PROJECTION ? projectionStack
                                      : currentMode == OF_MATRIX_TEXTURE  ? textureStack
                                                                          : modelviewStack;
    if (stack.empty()) {
        ofLogWarning("ofRecordingRenderer") << "popMatrix without a matching pushMatrix";
        return;
    }
    current() = stack.back();
    stack.pop_back();
}

void ofRecordingRenderer::translate(float x, float y, float z) {
    // Composes in front of the existing matrix, so the latest call acts on vertices first:
    // translate(10, 0, 0) then scale(2, 2, 1) sends (1, 1) to (2, 2) and then to (12, 2).
    current().glTranslate(x, y, z);
}
void ofRecordingRenderer::rotate(float degrees, float axisX, float axisY, float axisZ) {
    current().glRotate(degrees, axisX, axisY, axisZ);
}
void ofRecordingRenderer::scale(float x, float y, float z) {
    current().glScale(x, y, z);
}

void ofRecordingRenderer::loadIdentityMatrix() {
    // A projection goes through setProjection() so that replacing it keeps the flip of a flipped
    // target; the other two matrices carry no flip.
    if (currentMode == OF_MATRIX_PROJECTION)
        setProjection(ofMatrix4x4());
    else
        current().makeIdentityMatrix();
}

void ofRecordingRenderer::loadMatrix(const ofMatrix4x4& m) {
    if (currentMode == OF_MATRIX_PROJECTION)
        setProjection(m);
    else
        current() = m;
}

void ofRecordingRenderer::multMatrix(const ofMatrix4x4& m) {
    // Places m before the current matrix. For a projection this leaves the flip at the far end,
    // still applied last, so it need not be added again.
    current().preMult(m);
}

// Reads the matrix named by the argument, not by the current mode. The projection comes back with
// any flip included.
ofMatrix4x4 ofRecordingRenderer::getCurrentMatrix(ofMatrixMode mode) const {
    switch (mode) {
    case OF_MATRIX_PROJECTION:
        return projection;
    case OF_MATRIX_TEXTURE:
        return texture;
    default:
        return modelview;
    }
}

// A projection as set, then flipped in clip space while drawing into a flipped target.
void ofRecordingRenderer::setProjection(const ofMatrix4x4& p) {
    projection = vFlip ? p * kFlip : p;
}

// ---- views ----
void ofRecordingRenderer::pushView() {
    // The flip flag is saved with the projection because that matrix already contains it. The
    // texture matrix and the three matrix stacks are not part of a view.
    viewStack.push_back(View{view, projection, modelview, currentMode, vFlip});
}

void ofRecordingRenderer::popView() {
    if (viewStack.empty()) {
        ofLogWarning("ofRecordingRenderer") << "popView without a matching pushView";
        return;
    }
    // A reference into the stack, so the entry may be removed only after the last field is copied.
    // The projection is assigned directly, since setProjection() would apply the flip a second
    // time.
    const View& v = viewStack.back();
    view = v.viewport;
    projection = v.projection;
    modelview = v.modelview;
    currentMode = v.mode;
    vFlip = v.vFlip;
    viewStack.pop_back();
}

void ofRecordingRenderer::viewport(float x, float y, float w, float h) {
    view.set(x, y, w, h);
}

void ofRecordingRenderer::setupScreenPerspective(float w, float h, float fov, float nearDist, float farDist) {
    if (w <= 0) w = view.width;
    if (h <= 0) h = view.height;
    const float halfFov = float(fov * 0.5f * DEG_TO_RAD);
    // The eye distance at which the field of view spans exactly h units at z = 0, so that plane
    // maps one unit to one pixel. For h = 768 and fov = 60 it is 384 / tan(30°), about 665, giving
    // default planes near 66.5 and 6651.
    const float dist = (h * 0.5f) / std::tan(halfFov);
    if (nearDist == 0) nearDist = dist / 10.0f;
    if (farDist == 0) farDist = dist * 10.0f;
    ofMatrix4x4 persp = ofMatrix4x4::newPerspectiveMatrix(fov, w / h, nearDist, farDist);
    ofMatrix4x4 screen;
    screen.makeLookAtViewMatrix(ofVec3f(w / 2, h / 2, dist), ofVec3f(w / 2, h / 2, 0), ofVec3f(0, 1, 0));
    // With the translation below, turns y into h - y before the camera sees it, so y = 0 lands at
    // the top of the view.
    screen.glScale(1, -1, 1);
    screen.glTranslate(0, -h, 0);
    // The whole screen transform goes to the projection; the model-view starts at identity.
    setProjection(screen * persp);
    modelview.makeIdentityMatrix();
    currentMode = OF_MATRIX_MODELVIEW;
}

void ofRecordingRenderer::setupScreenOrtho(float w, float h, float nearDist, float farDist) {
    if (w <= 0) w = view.width;
    if (h <= 0) h = view.height;
    // Passing h as bottom and 0 as top makes y run downwards: (0, 0) reaches clip position (-1,
    // 1), the top-left corner.
    setProjection(ofMatrix4x4::newOrthoMatrix(0, w, h, 0, nearDist, farDist));
    modelview.makeIdentityMatrix();
    currentMode = OF_MATRIX_MODELVIEW;
}

void ofRecordingRenderer::setVFlip(bool flip) {
    // Multiplies only on a real change, as a repeated call with the same value would undo the
    // flip. The same product both adds and removes it.
    if (flip != vFlip) projection = projection * kFlip;
    vFlip = flip;
}

// ---- clearing and state ----
void ofRecordingRenderer::clear(float r, float g, float b, float a) {
    record(ofDrawKind::Clear, OF_PRIMITIVE_POINTS, {}).args = {r, g, b, a};
}
void ofRecordingRenderer::clearAlpha() {
    record(ofDrawKind::ClearAlpha, OF_PRIMITIVE_POINTS, {});
}

void ofRecordingRenderer::enableLighting(bool on) {
    // Set before recording, because record() copies the lighting state into the event's own
    // command.
    lighting = on;
    recordState("lighting", on);
}
void ofRecordingRenderer::enableLight(int index, bool on) {
    recordState("light" + std::to_string(index), on);
}
void ofRecordingRenderer::setLightPosition(int index, const ofVec4f& position) {
    recordState("light" + std::to_string(index) + "Position", true);
    // recordState() has just appended the event, so back() is that command.
    commands.back().args = {position.x, position.y, position.z, position.w};
}
void ofRecordingRenderer::setLightDiffuseColor(int index, const ofFloatColor& c) {
    recordState("light" + std::to_string(index) + "Diffuse", true);
    commands.back().args = {c.r, c.g, c.b, c.a};
}
void ofRecordingRenderer::setGlobalAmbientColor(const ofFloatColor& c) {
    recordState("ambient", true);
    commands.back().args = {c.r, c.g, c.b, c.a};
}
void ofRecordingRenderer::setFog(const ofFogSettings& fog) {
    recordState("fogParams", true);
    // Order: mode as a number, density, start, end, then the colour. Switching fog on or off is a
    // separate "fog" event.
    commands.back().args = {float(fog.mode), fog.density, fog.start,   fog.end,
                            fog.color.r,     fog.color.g, fog.color.b, fog.color.a};
}
