// A mesh kept in GPU buffers: the same data and API as ofMesh. Under a GL renderer it draws from
// vertex buffer objects, re-uploading only the arrays whose contents changed since the last draw;
// under any other renderer it draws through the renderer like ofMesh.
#pragma once

#include "ofMesh.h"

#include <cstdint>
#include <vector>

class ofVboMesh : public ofMesh {
public:
    ofVboMesh() = default;
    ofVboMesh(const ofMesh& mesh) : ofMesh(mesh) {}
    // Copies take the data only; each mesh owns its own buffers.
    ofVboMesh(const ofVboMesh& other) : ofMesh(other) {}
    ofVboMesh& operator=(const ofVboMesh& other);
    ofVboMesh& operator=(const ofMesh& mesh);
    ~ofVboMesh() override;

    // GL_STATIC_DRAW (the default), GL_DYNAMIC_DRAW or GL_STREAM_DRAW.
    void setUsage(int usage) { this->usage = usage; }
    int getUsage() const { return usage; }

    using ofMesh::draw;
    void draw(ofPolyRenderMode renderType) const override;

    // Number of buffer uploads so far (for tests and benchmarks of the change tracking).
    int getUploadCount() const { return uploads; }

private:
    enum Slot { VERTICES, COLORS, NORMALS, TEXCOORDS, INDICES, SLOTS };
    struct Buffer {
        unsigned int id = 0;
        std::vector<uint8_t> uploaded; // what the buffer holds, to detect changes
    };
    bool sync(Buffer& b, unsigned int target, const void* data, size_t bytes) const;
    void releaseBuffers();

    mutable Buffer buffers[SLOTS];
    mutable int uploads = 0;
    mutable ofIndexType maxIndex = 0; // largest index in the index buffer
    int usage = 0x88E4;               // GL_STATIC_DRAW
};
