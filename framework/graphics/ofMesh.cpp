// Mesh data container; drawing hands the whole mesh to the current renderer.
#include "ofMesh.h"

#include "ofGraphics.h"

// Provides the mesh operations kept out of the header: emptying the arrays, bounds-checked
// replacement, the vertex average and the hand-over to the renderer; clearing leaves the mode and
// use flags alone.
void ofMesh::clear() {
    vertices.clear();
    colors.clear();
    normals.clear();
    texCoords.clear();
    indices.clear();
}

void ofMesh::addTriangle(ofIndexType a, ofIndexType b, ofIndexType c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void ofMesh::setVertex(size_t i, const ofVec3f& v) {
    if (i < vertices.size()) vertices[i] = v;
}
void ofMesh::setColor(size_t i, const ofFloatColor& c) {
    if (i < colors.size()) colors[i] = c;
}
void ofMesh::setNormal(size_t i, const ofVec3f& n) {
    if (i < normals.size()) normals[i] = n;
}
void ofMesh::setTexCoord(size_t i, const ofVec2f& t) {
    if (i < texCoords.size()) texCoords[i] = t;
}
void ofMesh::setIndex(size_t i, ofIndexType v) {
    if (i < indices.size()) indices[i] = v;
}

// Plain average of the stored vertices, ignoring indices: (0,0,0), (3,0,0), (0,3,0) give (1,1,0).
ofVec3f ofMesh::getCentroid() const {
    if (vertices.empty()) return ofVec3f(0, 0, 0);
    ofVec3f sum(0, 0, 0);
    for (const auto& v : vertices)
        sum += v;
    return sum / float(vertices.size());
}

void ofMesh::draw(ofPolyRenderMode renderType) const {
    if (vertices.empty()) return;
    // useIndices has no argument here; the renderer can read it through usingIndices().
    ofGetCurrentRenderer()->draw(*this, renderType, useColors, useTextures, useNormals);
}
