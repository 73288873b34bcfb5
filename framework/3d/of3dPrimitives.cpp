// Mesh generators for the primitive solids, the primitive nodes that hold them, and ofDrawSphere /
// ofDrawBox, which scale cached unit meshes (kept as VBO meshes) into place through the renderer.
// Triangles are wound counter-clockwise seen from outside, checked against the vertex normals.
#include "of3dPrimitives.h"

#include "ofGraphics.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Adds the triangle a, b, c turned so that its face normal agrees with its vertex normals.
void addOrientedTriangle(ofMesh& mesh, ofIndexType a, ofIndexType b, ofIndexType c) {
    // The three vertices and their normals must already be in the mesh, because both are read back
    // by index.
    const std::vector<ofVec3f>& v = mesh.getVertices();
    const std::vector<ofVec3f>& n = mesh.getNormals();
    ofVec3f face = (v[b] - v[a]).getCrossed(v[c] - v[a]);
    // Summing the three normals gives the outward side even where they differ on a curved surface.
    // A negative dot product means the face points inwards, and swapping two corners reverses it;
    // a zero result leaves the order as given.
    if (face.dot(n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    mesh.addTriangle(a, b, c);
}

// Two triangles over the quad of a grid whose rows hold `stride` vertices: row r, column c to r + 1,
// c + 1. The first or second triangle can be left out where the quad degenerates at a pole or apex.
void addGridQuad(ofMesh& mesh, int stride, int r, int c, bool first = true, bool second = true) {
    // Indices count from vertex 0, so the grid must be the first thing in the mesh. With stride 5,
    // row 1 and column 2 the corners are 7, 8, 12 and 13.
    ofIndexType a = ofIndexType(r * stride + c), b = a + 1;
    ofIndexType lower = ofIndexType((r + 1) * stride + c), lowerNext = lower + 1;
    // This triangle has its edge on row r and collapses when that row is a single point; the
    // second has its edge on row r + 1 and collapses when that one is.
    if (first) addOrientedTriangle(mesh, a, b, lower);
    if (second) addOrientedTriangle(mesh, b, lowerNext, lower);
}

// One face of a box: a grid over the axes u and v around the centre, normal u x v.
void addBoxFace(ofMesh& mesh, const ofVec3f& centre, const ofVec3f& u, const ofVec3f& v, int resU, int resV) {
    // Taken before any vertex is added, so that several faces can be appended to one mesh. Each
    // face has its own vertices, which lets box edges stay sharp and gives every side the full
    // texture range.
    ofIndexType base = ofIndexType(mesh.getNumVertices());
    ofVec3f normal = u.getCrossed(v).getNormalized();
    for (int iv = 0; iv <= resV; ++iv) {
        for (int iu = 0; iu <= resU; ++iu) {
            float s = float(iu) / resU, t = float(iv) / resV;
            // u and v are half edges: s = 0 lands on -u, 0.5 on the centre and 1 on +u.
            mesh.addVertex(centre + u * (s * 2 - 1) + v * (t * 2 - 1));
            mesh.addNormal(normal);
            mesh.addTexCoord(ofVec2f(s, t));
        }
    }
    int stride = resU + 1;
    for (int iv = 0; iv < resV; ++iv)
        for (int iu = 0; iu < resU; ++iu) {
            ofIndexType a = base + ofIndexType(iv * stride + iu), b = a + 1;
            ofIndexType up = a + ofIndexType(stride), upNext = up + 1;
            addOrientedTriangle(mesh, a, b, up);
            addOrientedTriangle(mesh, b, upNext, up);
        }
}

// A flat disc of `rings` rings around the centre, facing `normal` (the cap of a cylinder or cone).
void addCap(ofMesh& mesh, float radius, float y, const ofVec3f& normal, int segments, int rings) {
    // Ring k starts at centre + 1 + (k - 1) * stride. With 8 segments and centre 0, ring 1 takes
    // vertices 1 to 9 and ring 2 takes 10 to 18.
    ofIndexType centre = ofIndexType(mesh.getNumVertices());
    mesh.addVertex(ofVec3f(0, y, 0));
    mesh.addNormal(normal);
    mesh.addTexCoord(ofVec2f(0.5f, 0.5f));
    for (int k = 1; k <= rings; ++k) {
        float r = radius * k / rings;
        for (int j = 0; j <= segments; ++j) {
            // The angle starts at +z and turns towards +x, as in addSide, so with equal segment
            // counts the cap's rim meets the side without gaps.
            double a = TWO_PI * j / segments;
            float sx = float(std::sin(a)), cz = float(std::cos(a));
            mesh.addVertex(ofVec3f(r * sx, y, r * cz));
            mesh.addNormal(normal);
            // The texture coordinates form a disc inside the unit square, with the outermost ring
            // at distance 0.5 from its middle.
            mesh.addTexCoord(ofVec2f(0.5f + 0.5f * sx * k / rings, 0.5f + 0.5f * cz * k / rings));
        }
    }
    int stride = segments + 1;
    // The innermost ring is a fan around the centre vertex; the quads between rings follow below
    // and are absent when rings is 1.
    for (int j = 0; j < segments; ++j)
        addOrientedTriangle(mesh, centre, centre + 1 + ofIndexType(j), centre + 2 + ofIndexType(j));
    for (int k = 1; k < rings; ++k)
        for (int j = 0; j < segments; ++j) {
            ofIndexType a = centre + 1 + ofIndexType((k - 1) * stride + j), b = a + 1;
            ofIndexType out = a + ofIndexType(stride), outNext = out + 1;
            addOrientedTriangle(mesh, a, b, out);
            addOrientedTriangle(mesh, b, outNext, out);
        }
}

// The side of a cylinder or cone: rows from the top down, radius from topRadius to bottomRadius.
void addSide(ofMesh& mesh, float topRadius, float bottomRadius, float height, int segments,
             int heightSegments) {
    ofIndexType base = ofIndexType(mesh.getNumVertices());
    // The height is a divisor and must not be zero. A cone with bottom radius 2 and height 4 has
    // slope 0.5, and the normal (1, 0.5) is perpendicular to its side direction (2, -4).
    float slope = (bottomRadius - topRadius) / height; // outward normal leans up by this much
    for (int i = 0; i <= heightSegments; ++i) {
        float t = float(i) / heightSegments;
        float y = height / 2 - t * height;
        float r = topRadius + (bottomRadius - topRadius) * t;
        // The first column is repeated at j = segments with texture coordinate 1; sharing it would
        // make the last strip run the texture backwards to 0.
        for (int j = 0; j <= segments; ++j) {
            double a = TWO_PI * j / segments;
            float sx = float(std::sin(a)), cz = float(std::cos(a));
            mesh.addVertex(ofVec3f(r * sx, y, r * cz));
            mesh.addNormal(ofVec3f(sx, slope, cz).getNormalized());
            mesh.addTexCoord(ofVec2f(float(j) / segments, t));
        }
    }
    int stride = segments + 1;
    for (int i = 0; i < heightSegments; ++i)
        for (int j = 0; j < segments; ++j) {
            ofIndexType a = base + ofIndexType(i * stride + j), b = a + 1;
            ofIndexType low = a + ofIndexType(stride), lowNext = low + 1;
            // At an apex (radius 0) the upper triangle collapses: only the lower one is kept.
            if (!(i == 0 && topRadius == 0)) addOrientedTriangle(mesh, a, low, b);
            addOrientedTriangle(mesh, b, low, lowNext);
        }
}

} // namespace

// Resolutions below 2 would leave a sphere without faces; they draw as 2.
ofMesh ofMeshSphere(float radius, int res) {
    res = std::max(res, 2);
    ofMesh mesh;
    mesh.setMode(OF_PRIMITIVE_TRIANGLES);
    int columns = res * 2;
    for (int i = 0; i <= res; ++i) {
        // Rows run from the bottom pole (y = -1) to the top one, so i = 0 has the polar angle PI.
        double polar = PI - i * PI / res;
        // The poles are set exactly, because the sine of a rounded PI is not quite zero and would
        // leave the pole vertices slightly apart.
        float ring = (i == 0 || i == res) ? 0.0f : float(std::sin(polar));
        float y = i == 0 ? -1.0f : i == res ? 1.0f : float(std::cos(polar));
        for (int j = 0; j <= columns; ++j) {
            double azimuth = j * TWO_PI / columns;
            ofVec3f n(ring * float(std::sin(azimuth)), y, ring * float(std::cos(azimuth)));
            mesh.addNormal(n);
            mesh.addVertex(n * radius);
            mesh.addTexCoord(ofVec2f(float(j) / columns, float(i) / res));
        }
    }
    // The bottom row drops its first triangle and the top row its second, the ones that collapse
    // at the poles. At res 2 this leaves 4 columns with one triangle in each of 2 rows, 8 in all.
    for (int i = 0; i < res; ++i)
        for (int j = 0; j < columns; ++j)
            addGridQuad(mesh, columns + 1, i, j, i > 0, i < res - 1);
    return mesh;
}

ofMesh ofMeshBox(float width, float height, float depth, int resX, int resY, int resZ) {
    resX = std::max(resX, 1);
    resY = std::max(resY, 1);
    resZ = std::max(resZ, 1);
    float hx = width / 2, hy = height / 2, hz = depth / 2;
    ofMesh mesh;
    mesh.setMode(OF_PRIMITIVE_TRIANGLES);
    // The order of the two axes matters: u x v must point out of the box, since addBoxFace takes
    // the normal from it and winds the triangles to match. The resolutions follow the same axes,
    // so the x faces, whose u runs along z, take resZ first.
    addBoxFace(mesh, ofVec3f(0, 0, hz), ofVec3f(hx, 0, 0), ofVec3f(0, hy, 0), resX, resY);
    addBoxFace(mesh, ofVec3f(hx, 0, 0), ofVec3f(0, 0, -hz), ofVec3f(0, hy, 0), resZ, resY);
    addBoxFace(mesh, ofVec3f(0, 0, -hz), ofVec3f(-hx, 0, 0), ofVec3f(0, hy, 0), resX, resY);
    addBoxFace(mesh, ofVec3f(-hx, 0, 0), ofVec3f(0, 0, hz), ofVec3f(0, hy, 0), resZ, resY);
    addBoxFace(mesh, ofVec3f(0, hy, 0), ofVec3f(hx, 0, 0), ofVec3f(0, 0, -hz), resX, resZ);
    addBoxFace(mesh, ofVec3f(0, -hy, 0), ofVec3f(hx, 0, 0), ofVec3f(0, 0, hz), resX, resZ);
    return mesh;
}

ofMesh ofMeshIcosphere(float radius, int iterations) {
    // The golden ratio places the 12 corners of a regular icosahedron; f lists its 20 faces as
    // index triples.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<ofVec3f> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    std::vector<ofIndexType> f = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                                  4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                                  6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    for (ofVec3f& p : v)
        p.normalize();
    // Each pass splits every triangle into four, so 20 faces become 80 and then 320, while 12
    // vertices become 42 and then 162. Zero or negative iterations leave the plain icosahedron.
    for (int it = 0; it < std::max(iterations, 0); ++it) {
        std::map<std::pair<ofIndexType, ofIndexType>, ofIndexType> midpoints;
        auto midpoint = [&](ofIndexType a, ofIndexType b) {
            // The smaller index goes first, so the two triangles sharing an edge find the same
            // midpoint although they walk it in opposite directions. Without this the vertices
            // along the edge would be duplicated.
            auto key = std::make_pair(std::min(a, b), std::max(a, b));
            auto found = midpoints.find(key);
            if (found != midpoints.end()) return found->second;
            // Normalizing pushes the midpoint of the straight edge out to the unit sphere;
            // otherwise the subdivision would only divide the flat faces.
            v.push_back(((v[a] + v[b]) * 0.5f).getNormalized());
            ofIndexType i = ofIndexType(v.size() - 1);
            midpoints[key] = i;
            return i;
        };
        std::vector<ofIndexType> next;
        next.reserve(f.size() * 4);
        for (size_t k = 0; k < f.size(); k += 3) {
            ofIndexType a = f[k], b = f[k + 1], c = f[k + 2];
            ofIndexType ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            // Three corner triangles and the middle one, in the same turning direction as the
            // parent.
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        f.swap(next);
    }
    ofMesh mesh;
    mesh.setMode(OF_PRIMITIVE_TRIANGLES);
    for (const ofVec3f& n : v) {
        mesh.addNormal(n);
        mesh.addVertex(n * radius);
        // Longitude and latitude become the texture coordinates, so (0, 0, 1) maps to (0.5, 0.5).
        // The clamp keeps a y that rounding has pushed just past 1 from making asin return NaN.
        mesh.addTexCoord(ofVec2f(float(std::atan2(n.x, n.z) / TWO_PI + 0.5),
                                 float(std::asin(std::max(-1.0f, std::min(1.0f, n.y))) / PI + 0.5)));
    }
    for (size_t k = 0; k < f.size(); k += 3)
        addOrientedTriangle(mesh, f[k], f[k + 1], f[k + 2]);
    return mesh;
}

ofMesh ofMeshPlane(float width, float height, int columns, int rows) {
    // Here columns and rows count vertices, not cells as in the box: 3 by 2 gives 6 vertices and 2
    // quads. Fewer than 2 would divide by zero below.
    columns = std::max(columns, 2);
    rows = std::max(rows, 2);
    ofMesh mesh;
    mesh.setMode(OF_PRIMITIVE_TRIANGLES);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            float s = float(c) / (columns - 1), t = float(r) / (rows - 1);
            mesh.addVertex(ofVec3f((s - 0.5f) * width, (t - 0.5f) * height, 0));
            mesh.addNormal(ofVec3f(0, 0, 1));
            mesh.addTexCoord(ofVec2f(s, t));
        }
    for (int r = 0; r < rows - 1; ++r)
        for (int c = 0; c < columns - 1; ++c)
            addGridQuad(mesh, columns, r, c);
    return mesh;
}

ofMesh ofMeshCylinder(float radius, float height, int radiusSegments, int heightSegments, int capSegments,
                      bool capped) {
    radiusSegments = std::max(radiusSegments, 3);
    heightSegments = std::max(heightSegments, 1);
    capSegments = std::max(capSegments, 1);
    ofMesh mesh;
    mesh.setMode(OF_PRIMITIVE_TRIANGLES);
    // The side comes first and the caps append their own rim vertices, because the rim needs a
    // sideways normal for the side and a vertical one for the cap.
    addSide(mesh, radius, radius, height, radiusSegments, heightSegments);
    if (capped) {
        addCap(mesh, radius, height / 2, ofVec3f(0, 1, 0), radiusSegments, capSegments);
        addCap(mesh, radius, -height / 2, ofVec3f(0, -1, 0), radiusSegments, capSegments);
    }
    return mesh;
}

ofMesh ofMeshCone(float radius, float height, int radiusSegments, int heightSegments, int capSegments) {
    radiusSegments = std::max(radiusSegments, 3);
    heightSegments = std::max(heightSegments, 1);
    capSegments = std::max(capSegments, 1);
    ofMesh mesh;
    mesh.setMode(OF_PRIMITIVE_TRIANGLES);
    // A top radius of 0 puts the apex at +height / 2, with the base cap at -height / 2.
    addSide(mesh, 0, radius, height, radiusSegments, heightSegments);
    addCap(mesh, radius, -height / 2, ofVec3f(0, -1, 0), radiusSegments, capSegments);
    return mesh;
}

// The mesh is kept in local coordinates; the node's transform applies only between these two
// calls, which must stay paired.
void of3dPrimitive::draw(ofPolyRenderMode renderType) {
    transformGL();
    mesh.draw(renderType);
    restoreTransformGL();
}

ofSpherePrimitive::ofSpherePrimitive(float r, int res) {
    set(r, res);
}

// Rebuilds the whole mesh, so assigning radius or resolution directly would not change what is
// drawn. The fields keep the arguments as given, even where the generator raises them: res 1 is
// stored as 1 but meshed as 2.
void ofSpherePrimitive::set(float r, int res) {
    radius = r;
    resolution = res;
    mesh = ofMeshSphere(r, res);
}

ofIcoSpherePrimitive::ofIcoSpherePrimitive(float r, int it) {
    set(r, it);
}

void ofIcoSpherePrimitive::set(float r, int it) {
    radius = r;
    iterations = it;
    mesh = ofMeshIcosphere(r, it);
}

ofBoxPrimitive::ofBoxPrimitive(float w, float h, float d, int rx, int ry, int rz) {
    set(w, h, d, rx, ry, rz);
}

void ofBoxPrimitive::set(float w, float h, float d, int rx, int ry, int rz) {
    width = w;
    height = h;
    depth = d;
    resX = rx;
    resY = ry;
    resZ = rz;
    mesh = ofMeshBox(w, h, d, rx, ry, rz);
}

ofPlanePrimitive::ofPlanePrimitive(float w, float h, int c, int r) {
    set(w, h, c, r);
}

void ofPlanePrimitive::set(float w, float h, int c, int r) {
    width = w;
    height = h;
    columns = c;
    rows = r;
    mesh = ofMeshPlane(w, h, c, r);
}

ofCylinderPrimitive::ofCylinderPrimitive(float r, float h, int rs, int hs, int cs, bool cap) {
    set(r, h, rs, hs, cs, cap);
}

// As with the other primitives, the stored counts are the requested ones, while ofMeshCylinder
// applies its own minimums.
void ofCylinderPrimitive::set(float r, float h, int rs, int hs, int cs, bool cap) {
    radius = r;
    height = h;
    radiusSegments = rs;
    heightSegments = hs;
    capSegments = cs;
    capped = cap;
    mesh = ofMeshCylinder(r, h, rs, hs, cs, cap);
}

ofConePrimitive::ofConePrimitive(float r, float h, int rs, int hs, int cs) {
    set(r, h, rs, hs, cs);
}

void ofConePrimitive::set(float r, float h, int rs, int hs, int cs) {
    radius = r;
    height = h;
    radiusSegments = rs;
    heightSegments = hs;
    capSegments = cs;
    mesh = ofMeshCone(r, h, rs, hs, cs);
}

namespace {
// Shared by all ofDrawSphere calls; ofSpherePrimitive carries its own resolution instead.
int sphereResolution = 20;

// The cached unit meshes live for the whole process: they are never destroyed, because their
// buffers may outlive every GL context at exit.
ofVboMesh& unitSphere() {
    static ofVboMesh* mesh = nullptr;
    // 0 differs from any resolution the setter can store, so the first call builds the mesh.
    static int builtFor = 0;
    if (!mesh) mesh = new ofVboMesh();
    if (builtFor != sphereResolution) {
        *mesh = ofMeshSphere(1, sphereResolution);
        builtFor = sphereResolution;
    }
    return *mesh;
}

ofVboMesh& unitBox() {
    // Edges of length 1 around the origin let the scale factors in drawScaled be the box's width,
    // height and depth directly.
    static ofVboMesh* mesh = new ofVboMesh(ofMeshBox(1, 1, 1));
    return *mesh;
}

void drawScaled(const ofVboMesh& mesh, float x, float y, float z, float sx, float sy, float sz) {
    ofPushMatrix();
    // Translation must precede scaling so that the position is not scaled too: with x = 10 and
    // radius 2 the vertex at 1 lands on 12, while the reverse order would put it at 22.
    ofTranslate(x, y, z);
    ofScale(sx, sy, sz);
    mesh.draw(ofGetFill() ? OF_MESH_FILL : OF_MESH_WIREFRAME);
    ofPopMatrix();
}
} // namespace

void ofSetSphereResolution(int res) {
    // Only the number changes here; unitSphere notices the difference and rebuilds at the next
    // draw, so several changes in between cost one rebuild.
    sphereResolution = std::max(res, 2);
}
int ofGetSphereResolution() {
    return sphereResolution;
}

void ofDrawSphere(float x, float y, float z, float radius) {
    drawScaled(unitSphere(), x, y, z, radius, radius, radius);
}
// Three numbers mean x, y and radius, not a position; the sphere sits at z = 0.
void ofDrawSphere(float x, float y, float radius) {
    ofDrawSphere(x, y, 0, radius);
}
void ofDrawSphere(const ofPoint& p, float radius) {
    ofDrawSphere(p.x, p.y, p.z, radius);
}
void ofDrawSphere(float radius) {
    ofDrawSphere(0, 0, 0, radius);
}

// The position is the centre of the box, not a corner, because the unit mesh reaches from -0.5 to
// 0.5 on each axis.
void ofDrawBox(float x, float y, float z, float w, float h, float d) {
    drawScaled(unitBox(), x, y, z, w, h, d);
}
void ofDrawBox(float x, float y, float z, float size) {
    ofDrawBox(x, y, z, size, size, size);
}
void ofDrawBox(const ofPoint& p, float w, float h, float d) {
    ofDrawBox(p.x, p.y, p.z, w, h, d);
}
void ofDrawBox(const ofPoint& p, float size) {
    ofDrawBox(p.x, p.y, p.z, size, size, size);
}
void ofDrawBox(float size) {
    ofDrawBox(0, 0, 0, size, size, size);
}
