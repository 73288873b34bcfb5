// Primitive solids as nodes holding a mesh, the mesh generators they use, and the immediate
// ofDrawSphere/ofDrawBox calls (drawn from cached unit meshes scaled into place).
//
// Mesh layouts (all OF_PRIMITIVE_TRIANGLES with an index list, normals and texture coordinates):
// - sphere(radius, res): res + 1 rings from the south pole (y = -radius) to the north pole, each of
//   2 res + 1 vertices starting on the +z axis and turning towards +x (the last repeats the first at
//   u = 1); (res + 1)(2 res + 1) vertices, 2 res (2 res - 2) triangles (one per quad at the poles).
// - box(w, h, d, resX, resY, resZ): six faces in the order +z, +x, -z, -x, +y, -y, each its own grid
//   of vertices (resolution + 1 per side) with the face's normal.
// - icosphere(radius, iterations): an icosahedron whose triangles are split in four `iterations`
//   times, shared vertices kept once: 10 * 4^n + 2 vertices, 20 * 4^n triangles.
// - plane(w, h, columns, rows): a columns x rows vertex grid in the x-y plane centred on the origin,
//   row by row from y = -h/2, facing +z.
// - cylinder/cone: the side as a grid of (radiusSegments + 1) x (heightSegments + 1) vertices from
//   the top (y = +h/2) down, then the caps as rings of capSegments around their centres.
#pragma once

#include "ofNode.h"
#include "ofVboMesh.h"

ofMesh ofMeshSphere(float radius, int res);
ofMesh ofMeshBox(float width, float height, float depth, int resX = 1, int resY = 1, int resZ = 1);
ofMesh ofMeshIcosphere(float radius, int iterations);
ofMesh ofMeshPlane(float width, float height, int columns = 2, int rows = 2);
ofMesh ofMeshCylinder(float radius, float height, int radiusSegments = 12, int heightSegments = 6,
                      int capSegments = 2, bool capped = true);
ofMesh ofMeshCone(float radius, float height, int radiusSegments = 12, int heightSegments = 6,
                  int capSegments = 2);

class of3dPrimitive : public ofNode {
public:
    of3dPrimitive() = default;
    ~of3dPrimitive() override = default;

    void draw(ofPolyRenderMode renderType);
    void draw() { draw(OF_MESH_FILL); }
    void drawFaces() { draw(OF_MESH_FILL); }
    void drawWireframe() { draw(OF_MESH_WIREFRAME); }
    void drawVertices() { draw(OF_MESH_POINTS); }

    ofVboMesh& getMesh() { return mesh; }
    const ofVboMesh& getMesh() const { return mesh; }
    ofVboMesh* getMeshPtr() { return &mesh; }

protected:
    void customDraw() override { mesh.draw(OF_MESH_FILL); }
    ofVboMesh mesh;
};

class ofSpherePrimitive : public of3dPrimitive {
public:
    ofSpherePrimitive() : ofSpherePrimitive(20, 16) {}
    ofSpherePrimitive(float radius, int res);
    void set(float radius, int res);
    void setRadius(float radius) { set(radius, resolution); }
    void setResolution(int res) { set(radius, res); }
    float getRadius() const { return radius; }
    int getResolution() const { return resolution; }

private:
    float radius = 20;
    int resolution = 16;
};

class ofIcoSpherePrimitive : public of3dPrimitive {
public:
    ofIcoSpherePrimitive() : ofIcoSpherePrimitive(20, 2) {}
    ofIcoSpherePrimitive(float radius, int iterations);
    void set(float radius, int iterations);
    void setRadius(float radius) { set(radius, iterations); }
    void setResolution(int iterations) { set(radius, iterations); }
    float getRadius() const { return radius; }
    int getResolution() const { return iterations; }

private:
    float radius = 20;
    int iterations = 2;
};

class ofBoxPrimitive : public of3dPrimitive {
public:
    ofBoxPrimitive() : ofBoxPrimitive(100, 100, 100) {}
    ofBoxPrimitive(float width, float height, float depth, int resX = 2, int resY = 2, int resZ = 2);
    void set(float width, float height, float depth, int resX, int resY, int resZ);
    void set(float width, float height, float depth) { set(width, height, depth, resX, resY, resZ); }
    void set(float size) { set(size, size, size); }
    void setWidth(float w) { set(w, height, depth); }
    void setHeight(float h) { set(width, h, depth); }
    void setDepth(float d) { set(width, height, d); }
    void setResolution(int res) { set(width, height, depth, res, res, res); }
    float getWidth() const { return width; }
    float getHeight() const { return height; }
    float getDepth() const { return depth; }

private:
    float width = 100, height = 100, depth = 100;
    int resX = 2, resY = 2, resZ = 2;
};

class ofPlanePrimitive : public of3dPrimitive {
public:
    ofPlanePrimitive() : ofPlanePrimitive(200, 100, 6, 3) {}
    ofPlanePrimitive(float width, float height, int columns, int rows);
    void set(float width, float height, int columns, int rows);
    void set(float width, float height) { set(width, height, columns, rows); }
    void setResolution(int columns, int rows) { set(width, height, columns, rows); }
    float getWidth() const { return width; }
    float getHeight() const { return height; }

private:
    float width = 200, height = 100;
    int columns = 6, rows = 3;
};

class ofCylinderPrimitive : public of3dPrimitive {
public:
    ofCylinderPrimitive() : ofCylinderPrimitive(60, 80, 6, 3, 2, true) {}
    ofCylinderPrimitive(float radius, float height, int radiusSegments, int heightSegments,
                        int capSegments = 2, bool capped = true);
    void set(float radius, float height, int radiusSegments, int heightSegments, int capSegments,
             bool capped);
    void set(float radius, float height) {
        set(radius, height, radiusSegments, heightSegments, capSegments, capped);
    }
    float getRadius() const { return radius; }
    float getHeight() const { return height; }

private:
    float radius = 60, height = 80;
    int radiusSegments = 6, heightSegments = 3, capSegments = 2;
    bool capped = true;
};

class ofConePrimitive : public of3dPrimitive {
public:
    ofConePrimitive() : ofConePrimitive(20, 70, 8, 3, 2) {}
    ofConePrimitive(float radius, float height, int radiusSegments, int heightSegments, int capSegments = 2);
    void set(float radius, float height, int radiusSegments, int heightSegments, int capSegments);
    void set(float radius, float height) { set(radius, height, radiusSegments, heightSegments, capSegments); }
    float getRadius() const { return radius; }
    float getHeight() const { return height; }

private:
    float radius = 20, height = 70;
    int radiusSegments = 8, heightSegments = 3, capSegments = 2;
};

// The resolution of every later ofDrawSphere (20 at start); it is kept until changed again.
void ofSetSphereResolution(int res);
int ofGetSphereResolution();

// A sphere or box drawn filled or as a wireframe by the style's fill mode, centred on the point.
void ofDrawSphere(float x, float y, float z, float radius);
void ofDrawSphere(float x, float y, float radius);
void ofDrawSphere(const ofPoint& position, float radius);
void ofDrawSphere(float radius);
void ofDrawBox(float x, float y, float z, float width, float height, float depth);
void ofDrawBox(float x, float y, float z, float size);
void ofDrawBox(const ofPoint& position, float width, float height, float depth);
void ofDrawBox(const ofPoint& position, float size);
void ofDrawBox(float size);

// The older names of the same calls.
inline void ofSphere(float x, float y, float z, float radius) {
    ofDrawSphere(x, y, z, radius);
}
inline void ofSphere(const ofPoint& position, float radius) {
    ofDrawSphere(position, radius);
}
inline void ofSphere(float radius) {
    ofDrawSphere(radius);
}
inline void ofBox(float x, float y, float z, float size) {
    ofDrawBox(x, y, z, size);
}
inline void ofBox(const ofPoint& position, float size) {
    ofDrawBox(position, size);
}
inline void ofBox(float size) {
    ofDrawBox(size);
}
