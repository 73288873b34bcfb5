// Mesh data (vertices, colours, normals, texture coordinates, indices) with a primitive mode, drawn
// through the current renderer.
#pragma once

#include "ofColor.h"
#include "ofConstants.h"
#include "ofVec2f.h"
#include "ofVec3f.h"

#include <vector>

// Holds geometry as five separate arrays plus a primitive mode, and sends it to the current
// renderer on request. Callers append or edit data, optionally switch parts off, then call one of
// the draw functions, which all lead to the virtual draw(renderType). The arrays are not kept in
// step with each other: adding a vertex adds no colour, normal or texture coordinate, and indices
// are not checked against the vertex count.
typedef unsigned int ofIndexType;

class ofMesh {
public:
    ofMesh() = default;
    // Copies the vertices; the other arrays start empty and the use flags on.
    ofMesh(ofPrimitiveMode mode, const std::vector<ofVec3f>& verts) : mode(mode), vertices(verts) {}
    // Virtual because draw is overridable and derived meshes may be deleted through an ofMesh
    // pointer.
    virtual ~ofMesh() = default;

    void setMode(ofPrimitiveMode m) { mode = m; }
    ofPrimitiveMode getMode() const { return mode; }

    void clear();
    // Indices stay as they were, so clear or rebuild them too if they refer to the removed
    // vertices.
    void clearVertices() { vertices.clear(); }
    void clearColors() { colors.clear(); }
    void clearNormals() { normals.clear(); }
    void clearTexCoords() { texCoords.clear(); }
    void clearIndices() { indices.clear(); }

    void addVertex(const ofVec3f& v) { vertices.push_back(v); }
    // Appends after the existing vertices. The argument must not be this mesh's own list, since
    // vector::insert does not allow a range from the vector being changed; the same holds for the
    // other bulk adders.
    void addVertices(const std::vector<ofVec3f>& v) { vertices.insert(vertices.end(), v.begin(), v.end()); }
    void addColor(const ofFloatColor& c) { colors.push_back(c); }
    void addColors(const std::vector<ofFloatColor>& c) { colors.insert(colors.end(), c.begin(), c.end()); }
    void addNormal(const ofVec3f& n) { normals.push_back(n); }
    void addNormals(const std::vector<ofVec3f>& n) { normals.insert(normals.end(), n.begin(), n.end()); }
    void addTexCoord(const ofVec2f& t) { texCoords.push_back(t); }
    void addTexCoords(const std::vector<ofVec2f>& t) {
        texCoords.insert(texCoords.end(), t.begin(), t.end());
    }
    void addIndex(ofIndexType i) { indices.push_back(i); }
    void addIndices(const std::vector<ofIndexType>& i) { indices.insert(indices.end(), i.begin(), i.end()); }
    // Appends three indices, not vertices, so the vertices they refer to have to be added
    // separately.
    void addTriangle(ofIndexType a, ofIndexType b, ofIndexType c);

    // Element access; out-of-range indices are ignored by the setters.
    ofVec3f getVertex(size_t i) const { return vertices.at(i); }
    // The by-index getters use at(), so a bad index throws std::out_of_range, whereas the setters
    // do nothing.
    ofFloatColor getColor(size_t i) const { return colors.at(i); }
    ofVec3f getNormal(size_t i) const { return normals.at(i); }
    ofVec2f getTexCoord(size_t i) const { return texCoords.at(i); }
    ofIndexType getIndex(size_t i) const { return indices.at(i); }
    void setVertex(size_t i, const ofVec3f& v);
    void setColor(size_t i, const ofFloatColor& c);
    void setNormal(size_t i, const ofVec3f& n);
    void setTexCoord(size_t i, const ofVec2f& t);
    void setIndex(size_t i, ofIndexType v);

    // Gives direct access to the stored array, so edits change the mesh at once. Adding elements
    // can reallocate it and invalidate references and iterators held to its elements.
    std::vector<ofVec3f>& getVertices() { return vertices; }
    const std::vector<ofVec3f>& getVertices() const { return vertices; }
    std::vector<ofFloatColor>& getColors() { return colors; }
    const std::vector<ofFloatColor>& getColors() const { return colors; }
    std::vector<ofVec3f>& getNormals() { return normals; }
    const std::vector<ofVec3f>& getNormals() const { return normals; }
    std::vector<ofVec2f>& getTexCoords() { return texCoords; }
    const std::vector<ofVec2f>& getTexCoords() const { return texCoords; }
    std::vector<ofIndexType>& getIndices() { return indices; }
    const std::vector<ofIndexType>& getIndices() const { return indices; }

    size_t getNumVertices() const { return vertices.size(); }
    size_t getNumColors() const { return colors.size(); }
    size_t getNumNormals() const { return normals.size(); }
    size_t getNumTexCoords() const { return texCoords.size(); }
    size_t getNumIndices() const { return indices.size(); }
    bool hasVertices() const { return !vertices.empty(); }
    // Reports whether data exists, independently of usingColors(): a new mesh has the flag on but
    // no colours.
    bool hasColors() const { return !colors.empty(); }
    bool hasNormals() const { return !normals.empty(); }
    bool hasTexCoords() const { return !texCoords.empty(); }
    bool hasIndices() const { return !indices.empty(); }

    // Whether the draw calls use the colours, texture coordinates, normals and indices (all on).
    void enableColors() { useColors = true; }
    void disableColors() { useColors = false; }
    bool usingColors() const { return useColors; }
    void enableTextures() { useTextures = true; }
    void disableTextures() { useTextures = false; }
    bool usingTextures() const { return useTextures; }
    void enableNormals() { useNormals = true; }
    void disableNormals() { useNormals = false; }
    bool usingNormals() const { return useNormals; }
    void enableIndices() { useIndices = true; }
    void disableIndices() { useIndices = false; }
    bool usingIndices() const { return useIndices; }

    ofVec3f getCentroid() const;

    // Drawing through the current renderer. OF_MESH_FILL draws the primitives (through the index
    // list when there is one), OF_MESH_WIREFRAME their edges, OF_MESH_POINTS one point per vertex.
    virtual void draw(ofPolyRenderMode renderType) const;
    // The shorthands are not virtual but call the virtual overload, so one override changes them
    // all. A derived class that overrides it hides this no-argument form unless it adds a using
    // declaration.
    void draw() const { draw(OF_MESH_FILL); }
    void drawFaces() const { draw(OF_MESH_FILL); }
    void drawWireframe() const { draw(OF_MESH_WIREFRAME); }
    void drawVertices() const { draw(OF_MESH_POINTS); }

protected:
    // Declared ahead of vertices, matching the constructor's initialiser order.
    ofPrimitiveMode mode = OF_PRIMITIVE_TRIANGLES;
    std::vector<ofVec3f> vertices;
    std::vector<ofFloatColor> colors;
    std::vector<ofVec3f> normals;
    std::vector<ofVec2f> texCoords;
    std::vector<ofIndexType> indices;
    // Turning a flag off keeps the array, so turning it on again brings the data back.
    bool useColors = true;
    bool useTextures = true;
    bool useNormals = true;
    bool useIndices = true;
};
