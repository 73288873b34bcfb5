// ofVboMesh: an ofMesh drawn from vertex buffer objects on the fixed-function pipeline. Each array
// (positions, colours, normals, texture coordinates, indices) has its own buffer, compared with a copy
// of what was last uploaded so a mesh rewritten every frame uploads and a static one does not.
// Buffers are shared between contexts; no vertex-array objects are used, since those are not.
#include "ofVboMesh.h"

#include "ofGLRenderer.h"

#include "ofGLUtils.h"
#include "ofGraphics.h"
#include "ofLog.h"

#include <algorithm>
#include <cstring>

ofVboMesh& ofVboMesh::operator=(const ofVboMesh& other) {
    if (this != &other) ofMesh::operator=(other);
    return *this;
}

ofVboMesh& ofVboMesh::operator=(const ofMesh& mesh) {
    if (this != &mesh) ofMesh::operator=(mesh);
    return *this;
}

ofVboMesh::~ofVboMesh() {
    releaseBuffers();
}

void ofVboMesh::releaseBuffers() {
    for (Buffer& b : buffers) {
        // Without a current context the buffer cannot be named to GL; it goes with the context.
        if (b.id != 0 && ofGLContextIsCurrent()) glDeleteBuffers(1, &b.id);
        b.id = 0;
        b.uploaded.clear();
    }
}

// Makes the buffer hold `bytes` from data, uploading only when they differ; leaves it bound.
bool ofVboMesh::sync(Buffer& b, unsigned int target, const void* data, size_t bytes) const {
    if (b.id == 0) glGenBuffers(1, &b.id);
    glBindBuffer(target, b.id);
    if (b.uploaded.size() == bytes && (bytes == 0 || std::memcmp(b.uploaded.data(), data, bytes) == 0))
        return false;
    if (b.uploaded.size() == bytes)
        glBufferSubData(target, 0, GLsizeiptr(bytes), data);
    else
        glBufferData(target, GLsizeiptr(bytes), data, GLenum(usage));
    b.uploaded.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
    ++uploads;
    return true;
}

void ofVboMesh::draw(ofPolyRenderMode renderType) const {
    auto& renderer = ofGetCurrentRenderer();
    if (!renderer || !ofGLObjectsCanUseGL()) {
        ofMesh::draw(renderType);
        return;
    }
    if (vertices.empty()) return;

    sync(buffers[VERTICES], GL_ARRAY_BUFFER, vertices.data(), vertices.size() * sizeof(ofVec3f));
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(ofVec3f), nullptr);

    bool withColors = useColors && colors.size() >= vertices.size();
    bool withNormals = useNormals && normals.size() >= vertices.size();
    bool withTexCoords = useTextures && texCoords.size() >= vertices.size();
    if (withColors) {
        sync(buffers[COLORS], GL_ARRAY_BUFFER, colors.data(), colors.size() * sizeof(ofFloatColor));
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, sizeof(ofFloatColor), nullptr);
    }
    if (withNormals) {
        sync(buffers[NORMALS], GL_ARRAY_BUFFER, normals.data(), normals.size() * sizeof(ofVec3f));
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, sizeof(ofVec3f), nullptr);
    }
    if (withTexCoords) {
        sync(buffers[TEXCOORDS], GL_ARRAY_BUFFER, texCoords.data(), texCoords.size() * sizeof(ofVec2f));
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, sizeof(ofVec2f), nullptr);
    }

    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    if (renderType == OF_MESH_WIREFRAME) {
        glGetIntegerv(GL_POLYGON_MODE, polygonMode);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    }
    if (renderType == OF_MESH_POINTS) {
        glDrawArrays(GL_POINTS, 0, GLsizei(vertices.size()));
    } else if (useIndices && !indices.empty()) {
        if (sync(buffers[INDICES], GL_ELEMENT_ARRAY_BUFFER, indices.data(),
                 indices.size() * sizeof(ofIndexType)))
            maxIndex = *std::max_element(indices.begin(), indices.end());
        // An index past the vertices would make GL read outside the buffers.
        if (maxIndex < vertices.size())
            glDrawElements(GLenum(ofGetGLPrimitiveMode(mode)), GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
        else
            ofLogWarning("ofVboMesh")
                << "mesh index beyond its " << vertices.size() << " vertices; not drawn";
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    } else {
        glDrawArrays(GLenum(ofGetGLPrimitiveMode(mode)), 0, GLsizei(vertices.size()));
    }
    if (renderType == OF_MESH_WIREFRAME) {
        glPolygonMode(GL_FRONT, polygonMode[0]);
        glPolygonMode(GL_BACK, polygonMode[1]);
    }

    glDisableClientState(GL_VERTEX_ARRAY);
    if (withColors) glDisableClientState(GL_COLOR_ARRAY);
    if (withNormals) glDisableClientState(GL_NORMAL_ARRAY);
    if (withTexCoords) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (withColors) {
        // The colour array leaves GL's current colour undefined: put the style's back.
        ofVec4f c = renderer->getColorRaw();
        renderer->setColor(c.x, c.y, c.z, c.w);
    }
}
