// 3DS loading and drawing. A file is read once and its whole chunk tree checked the way lib3ds walks
// it (every chunk inside its parent, counts that fit their chunks, face indices below the point count:
// lib3ds trusts all of these, and after repeated failed parses it aborts the process); lib3ds then
// reads the checked bytes from memory into triangle lists grouped by material, with corner normals
// from the file's smoothing groups. A refused file is said once for as long as its reason stays.
// Under GL the groups are drawn from client arrays with the file's materials on the fixed-function
// pipeline; under another renderer each group goes through the renderer as a mesh in its diffuse colour.
#include "ofx3DModelLoader.h"

#include "ofFileUtils.h"
#include "ofGLUtils.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofUtils.h"

#include <lib3ds/file.h>
#include <lib3ds/io.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

namespace {
// The chunk ids the check takes: those lib3ds's writer puts into a file of meshes and materials.
enum : uint16_t {
    kMain = 0x4D4D,
    kVersion = 0x0002,
    kEditor = 0x3D3D,
    kMeshVersion = 0x3D3E,
    kMasterScale = 0x0100,
    kMaterial = 0xAFFF,
    kMaterialName = 0xA000,
    kNamedObject = 0x4000,
    kTriangleMesh = 0x4100,
    kPoints = 0x4110,
    kPointFlags = 0x4111,
    kFaces = 0x4120,
    kFaceMaterial = 0x4130,
    kTexels = 0x4140,
    kSmoothing = 0x4150,
    kMeshMatrix = 0x4160,
    kMeshColor = 0x4165,
};

// lib3ds copies names into buffers of 64 characters, the terminating zero included.
constexpr size_t kMaxName = 63;
// Far more than any model with 16-bit point and face counts needs.
constexpr uint64_t kMaxModelFileBytes = uint64_t(64) << 20;

std::string hex4(uint16_t id) {
    static const char* digits = "0123456789ABCDEF";
    std::string s = "0x";
    for (int shift = 12; shift >= 0; shift -= 4)
        s += digits[(id >> shift) & 15];
    return s;
}

struct span {
    uint16_t id;
    uint32_t at;    // the chunk's first byte in the file
    uint32_t begin; // its first byte after the header
    uint32_t end;   // one past its last byte
    uint32_t size() const { return end - begin; }
};

std::string chunkName(uint16_t id) {
    static const std::pair<uint16_t, const char*> names[] = {
        {kMain, "main chunk"},
        {kVersion, "version chunk"},
        {kEditor, "editor chunk"},
        {kMeshVersion, "mesh version chunk"},
        {kMasterScale, "master scale chunk"},
        {kMaterial, "material"},
        {kMaterialName, "material name"},
        {kNamedObject, "object"},
        {kTriangleMesh, "mesh"},
        {kPoints, "point list"},
        {kPointFlags, "point flag list"},
        {kFaces, "face list"},
        {kFaceMaterial, "face material list"},
        {kTexels, "texture coordinate list"},
        {kSmoothing, "smoothing list"},
        {kMeshMatrix, "mesh matrix"},
        {kMeshColor, "mesh colour"},
    };
    for (const auto& n : names)
        if (n.first == id) return n.second;
    return "chunk " + hex4(id);
}

std::string where(const span& c) {
    return chunkName(c.id) + " (" + hex4(c.id) + ") at byte " + std::to_string(c.at);
}

// Walks the chunk tree the way lib3ds reads it and says the first thing lib3ds could not read safely
// or that the check does not know.
class modelChecker {
public:
    explicit modelChecker(const std::string& bytes)
        : d(reinterpret_cast<const unsigned char*>(bytes.data())), n(bytes.size()) {}

    bool check(std::string& why) {
        if (n < 6 || u16(0) != kMain) return failWith(why, "not a 3DS file (no main chunk)");
        const uint32_t length = u32(2);
        if (length < 6 || length > n)
            return failWith(why, "main chunk claims " + std::to_string(length) + " bytes, file holds " +
                                     std::to_string(n));
        const span top{kMain, 0, 6, length};
        if (!mainChunk(top)) return failWith(why, problem);
        return true;
    }

private:
    const unsigned char* d;
    size_t n;
    std::string problem;

    static bool failWith(std::string& why, const std::string& text) {
        why = text;
        return false;
    }
    bool fail(std::string text) {
        problem = std::move(text);
        return false;
    }
    uint16_t u16(size_t at) const { return uint16_t(d[at] | (d[at + 1] << 8)); }
    uint32_t u32(size_t at) const {
        return uint32_t(d[at]) | (uint32_t(d[at + 1]) << 8) | (uint32_t(d[at + 2]) << 16) |
               (uint32_t(d[at + 3]) << 24);
    }
    float f32(size_t at) const {
        const uint32_t bits = u32(at);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    // Every chunk inside [from, parent.end) in order, each fitting inside its parent.
    template <class F> bool children(const span& parent, uint32_t from, F&& each) {
        for (uint32_t at = from; at < parent.end;) {
            const uint32_t left = parent.end - at;
            if (left < 6)
                return fail(std::to_string(left) + " stray bytes at the end of the " + where(parent));
            const uint32_t length = u32(at + 2);
            const span c{u16(at), at, at + 6, at + length};
            if (length < 6 || length > left)
                return fail(where(c) + " claims " + std::to_string(length) + " bytes, its parent " +
                            where(parent) + " has " + std::to_string(left) + " left");
            if (!each(c)) return false;
            at += length;
        }
        return true;
    }

    bool outOfPlace(const span& c, const span& parent) {
        return fail(where(c) + " is not one this loader reads inside the " + where(parent));
    }
    bool once(const span& c, bool& seen) {
        if (seen) return fail("a second " + where(c));
        seen = true;
        return true;
    }
    bool exactly(const span& c, uint32_t bytes) {
        if (c.size() != bytes)
            return fail(where(c) + " holds " + std::to_string(c.size()) + " bytes of data, not " +
                        std::to_string(bytes));
        return true;
    }
    // A zero-terminated name of at most kMaxName characters at c.begin + offset; sets the offset
    // past its zero.
    bool name(const span& c, uint32_t& offset) {
        const uint32_t start = c.begin + offset;
        for (uint32_t at = start; at < c.end && at - start <= kMaxName; ++at)
            if (d[at] == 0) {
                offset = at + 1 - c.begin;
                return true;
            }
        return fail("the name in the " + where(c) + " is not ended within " + std::to_string(kMaxName) +
                    " characters");
    }
    // A count of elements of the given size at the chunk's start that must fill the rest exactly
    // (or, with exact false, fit into it).
    bool counted(const span& c, uint32_t offset, uint32_t element, bool exact, const char* what,
                 uint32_t& count) {
        if (c.size() < offset + 2) return fail(where(c) + " is too short for its " + what + " count");
        count = u16(c.begin + offset);
        const uint64_t need = uint64_t(offset) + 2 + uint64_t(count) * element;
        if (need > c.size() || (exact && need != c.size()))
            return fail(where(c) + " claims " + std::to_string(count) + " " + what + ", which take " +
                        std::to_string(need) + " bytes; it holds " + std::to_string(c.size()));
        return true;
    }

    bool mainChunk(const span& top) {
        bool version = false, editor = false;
        return children(top, top.begin, [&](const span& c) {
            switch (c.id) {
            case kVersion:
                return once(c, version) && exactly(c, 4);
            case kEditor:
                return once(c, editor) && editorChunk(c);
            default:
                return outOfPlace(c, top);
            }
        });
    }

    bool editorChunk(const span& e) {
        bool meshVersion = false, scale = false;
        return children(e, e.begin, [&](const span& c) {
            switch (c.id) {
            case kMeshVersion:
                return once(c, meshVersion) && exactly(c, 4);
            case kMasterScale:
                return once(c, scale) && exactly(c, 4);
            case kMaterial:
                return material(c);
            case kNamedObject:
                return namedObject(c);
            default:
                return outOfPlace(c, e);
            }
        });
    }

    bool material(const span& m) {
        return children(m, m.begin, [&](const span& c) {
            switch (c.id) {
            case kMaterialName: {
                uint32_t offset = 0;
                return name(c, offset) && exactly(c, offset);
            }
            case 0xA010: // ambient, diffuse, specular: colour chunks
            case 0xA020:
            case 0xA030:
                return colour(c);
            case 0xA040: // shininess, its strength, transparency, fall-off, reflection blur,
                         // self-illumination
            case 0xA041:
            case 0xA050:
            case 0xA052:
            case 0xA053:
            case 0xA084:
                return percentage(c);
            case 0xA100:
                return exactly(c, 2); // shading
            case 0xA087:
                return exactly(c, 4); // wire size
            case 0xA080: // flags without data: self-illuminated, two-sided, decal, additive, wire,
            case 0xA081: // face map, soft Phong, absolute wire size, use fall-off, use reflection blur
            case 0xA082:
            case 0xA083:
            case 0xA085:
            case 0xA088:
            case 0xA08C:
            case 0xA08E:
            case 0xA240:
            case 0xA250:
                return exactly(c, 0);
            default:
                return outOfPlace(c, m);
            }
        });
    }

    bool colour(const span& p) {
        return children(p, p.begin, [&](const span& c) {
            switch (c.id) {
            case 0x0010: // float colour, linear float colour
            case 0x0013:
                return exactly(c, 12);
            case 0x0011: // 24-bit colour, linear 24-bit colour
            case 0x0012:
                return exactly(c, 3);
            default:
                return outOfPlace(c, p);
            }
        });
    }

    bool percentage(const span& p) {
        return children(p, p.begin, [&](const span& c) {
            switch (c.id) {
            case 0x0030:
                return exactly(c, 2); // whole percentage
            case 0x0031:
                return exactly(c, 4); // float percentage
            default:
                return outOfPlace(c, p);
            }
        });
    }

    bool namedObject(const span& o) {
        uint32_t offset = 0;
        if (!name(o, offset)) return false;
        bool mesh = false;
        return children(o, o.begin + offset, [&](const span& c) {
            if (c.id != kTriangleMesh) return outOfPlace(c, o);
            return once(c, mesh) && triangleMesh(c);
        });
    }

    // The point list comes before the faces that index it, as lib3ds reads them in file order.
    bool triangleMesh(const span& m) {
        bool points = false, flags = false, faces = false, texels = false, matrix = false, colourSeen = false;
        uint32_t pointCount = 0;
        return children(m, m.begin, [&](const span& c) {
            uint32_t count = 0;
            switch (c.id) {
            case kPoints:
                if (!once(c, points) || !counted(c, 0, 12, true, "points", pointCount)) return false;
                for (uint32_t i = 0; i < pointCount * 3; ++i)
                    if (!std::isfinite(f32(c.begin + 2 + 4 * i)))
                        return fail("point " + std::to_string(i / 3) + " of the " + where(c) +
                                    " is not a finite number");
                return true;
            case kPointFlags:
                return once(c, flags) && counted(c, 0, 2, true, "point flags", count);
            case kTexels:
                return once(c, texels) && counted(c, 0, 8, true, "texture coordinates", count);
            case kMeshMatrix:
                return once(c, matrix) && exactly(c, 48);
            case kMeshColor:
                return once(c, colourSeen) && exactly(c, 1);
            case kFaces:
                if (!once(c, faces)) return false;
                if (!points) return fail("the " + where(c) + " comes before the mesh's point list");
                return faceList(c, pointCount);
            default:
                return outOfPlace(c, m);
            }
        });
    }

    bool faceList(const span& f, uint32_t pointCount) {
        uint32_t faceCount = 0;
        if (!counted(f, 0, 8, false, "faces", faceCount)) return false;
        for (uint32_t i = 0; i < faceCount; ++i)
            for (uint32_t k = 0; k < 3; ++k) {
                const uint32_t index = u16(f.begin + 2 + 8 * i + 2 * k);
                if (index >= pointCount)
                    return fail("face " + std::to_string(i) + " of the " + where(f) + " uses point " +
                                std::to_string(index) + ", the mesh has " + std::to_string(pointCount) +
                                " points");
            }
        bool smoothing = false;
        return children(f, f.begin + 2 + 8 * faceCount, [&](const span& c) {
            switch (c.id) {
            case kFaceMaterial: {
                uint32_t offset = 0, count = 0;
                if (!name(c, offset) || !counted(c, offset, 2, true, "faces", count)) return false;
                for (uint32_t i = 0; i < count; ++i) {
                    const uint32_t face = u16(c.begin + offset + 2 + 2 * i);
                    if (face >= faceCount)
                        return fail("the " + where(c) + " names face " + std::to_string(face) +
                                    ", the list has " + std::to_string(faceCount) + " faces");
                }
                return true;
            }
            case kSmoothing:
                return once(c, smoothing) && exactly(c, 4 * faceCount);
            default:
                return outOfPlace(c, f);
            }
        });
    }
};
} // namespace

namespace {
ofFloatColor rgba(const Lib3dsRgba c) {
    return ofFloatColor(c[0], c[1], c[2], 1.0f);
}

// lib3ds reads the bytes that were checked, from memory: the file is read once.
struct memoryReader {
    const std::string& bytes;
    size_t at = 0;
    bool failed = false;
};

Lib3dsBool memoryError(void* self) {
    return static_cast<memoryReader*>(self)->failed ? LIB3DS_TRUE : LIB3DS_FALSE;
}

long memorySeek(void* self, long offset, Lib3dsIoSeek origin) {
    auto* r = static_cast<memoryReader*>(self);
    const long base = origin == LIB3DS_SEEK_SET   ? 0
                      : origin == LIB3DS_SEEK_CUR ? long(r->at)
                                                  : long(r->bytes.size());
    const long to = base + offset;
    if (to < 0 || to > long(r->bytes.size())) {
        r->failed = true;
        return -1;
    }
    r->at = size_t(to);
    return 0;
}

long memoryTell(void* self) {
    return long(static_cast<memoryReader*>(self)->at);
}

size_t memoryRead(void* self, void* buffer, size_t size) {
    auto* r = static_cast<memoryReader*>(self);
    const size_t n = std::min(size, r->bytes.size() - r->at);
    std::memcpy(buffer, r->bytes.data() + r->at, n);
    r->at += n;
    if (n < size) r->failed = true;
    return n;
}

size_t memoryWrite(void*, const void*, size_t) {
    return 0;
}

// Reads a checked file from its bytes; nullptr when lib3ds fails.
Lib3dsFile* readChecked(const std::string& bytes) {
    memoryReader reader{bytes};
    Lib3dsIo* io = lib3ds_io_new(&reader, memoryError, memorySeek, memoryTell, memoryRead, memoryWrite);
    if (!io) return nullptr;
    Lib3dsFile* file = lib3ds_file_new();
    if (file && !lib3ds_file_read(file, io)) {
        lib3ds_file_free(file);
        file = nullptr;
    }
    lib3ds_io_free(io);
    return file;
}
} // namespace

bool of3dsCheckBytes(const std::string& bytes, std::string& why) {
    return modelChecker(bytes).check(why);
}

namespace {
// Reads the file whole (a regular file under the size bound) and checks it; bytes holds it after.
bool readAndCheck(const std::string& path, std::string& bytes, std::string& why) {
    if (const ofFileProblem problem = ofReadFileChecked(path, kMaxModelFileBytes, bytes)) {
        why = "it " + problem.why;
        return false;
    }
    return of3dsCheckBytes(bytes, why);
}
} // namespace

bool of3dsCheckFile(const std::string& path, std::string& why) {
    std::string bytes;
    return readAndCheck(path, bytes, why);
}

namespace {
// The refusal said last for each model path. Every preset that uses a model loads it, and the
// preset warm-up's stand-ins load it again: a file refused for the reason already said is not said
// again, while another reason, or a refusal after the file has loaded, is a new one.
std::mutex refusalsMutex;
std::map<std::string, std::string> saidRefusals;

void refuseModel(const std::string& path, const std::string& why) {
    {
        std::lock_guard<std::mutex> lock(refusalsMutex);
        auto [said, first] = saidRefusals.try_emplace(path, why);
        if (!first && said->second == why) return;
        said->second = why;
    }
    ofLogError("ofx3DModelLoader") << "cannot load \"" << ofPrintable(path) << "\": " << why;
}

void modelLoaded(const std::string& path) {
    std::lock_guard<std::mutex> lock(refusalsMutex);
    saidRefusals.erase(path);
}
} // namespace

int mesh3DS::getNumFaces() const {
    int n = 0;
    for (const auto& g : groups)
        n += g.second.numFaces;
    return n;
}

// The caller's colour is kept: materials may set the current colour.
void mesh3DS::draw(model3DS& model) const {
    bool gl = ofGLObjectsCanUseGL();
    ofPushStyle();
    for (const auto& entry : groups) {
        const materialGroup3DS& group = entry.second;
        const material3DS* material = model.getMaterial(group.material);
        const std::vector<ofVec3f>& v = group.mesh.getVertices();
        const std::vector<ofVec3f>& n = group.mesh.getNormals();
        if (v.empty()) continue;
        if (!gl) {
            if (material) model.applyMaterial(*material, false);
            group.mesh.draw();
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        glPushAttrib(GL_LIGHTING_BIT);
        if (material) {
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, material->twoSided ? GL_TRUE : GL_FALSE);
            model.applyMaterial(*material, glIsEnabled(GL_LIGHTING) == GL_TRUE);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(ofVec3f), v.data());
        bool normals = n.size() == v.size();
        if (normals) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, sizeof(ofVec3f), n.data());
        }
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size()));
        glDisableClientState(GL_VERTEX_ARRAY);
        if (normals) glDisableClientState(GL_NORMAL_ARRAY);
        glPopAttrib();
    }
    ofPopStyle();
}

bool model3DS::loadModel(const std::string& path, float scale) {
    meshes.clear();
    materials.clear();
    loaded = false;
    std::string bytes, why;
    if (!readAndCheck(path, bytes, why)) {
        refuseModel(path, why);
        return false;
    }
    Lib3dsFile* file = readChecked(bytes);
    if (!file) {
        refuseModel(path, "lib3ds could not parse it");
        return false;
    }
    for (Lib3dsMaterial* m = file->materials; m; m = m->next) {
        material3DS mat;
        mat.name = m->name;
        mat.ambient = rgba(m->ambient);
        mat.diffuse = rgba(m->diffuse);
        mat.specular = rgba(m->specular);
        mat.shininess = m->shininess;
        mat.shininessStrength = m->shin_strength;
        mat.twoSided = m->two_sided != 0;
        mat.textureMap = m->texture1_map.name;
        materials[mat.name] = mat;
    }
    for (Lib3dsMesh* m = file->meshes; m; m = m->next) {
        mesh3DS mesh;
        mesh.name = m->name;
        std::vector<Lib3dsVector> normals(size_t(m->faces) * 3);
        if (m->faces > 0) lib3ds_mesh_calculate_normals(m, normals.data());
        bool texels = m->texels == m->points && m->texelL;
        for (Lib3dsDword f = 0; f < m->faces; ++f) {
            const Lib3dsFace& face = m->faceL[f];
            bool valid = true;
            for (int k = 0; k < 3; ++k)
                valid = valid && face.points[k] < m->points;
            if (!valid) continue;
            materialGroup3DS& group = mesh.groups[face.material];
            group.material = face.material;
            group.mesh.setMode(OF_PRIMITIVE_TRIANGLES);
            for (int k = 0; k < 3; ++k) {
                const Lib3dsPoint& p = m->pointL[face.points[k]];
                group.mesh.addVertex(ofVec3f(p.pos[0], p.pos[1], p.pos[2]) * scale);
                const Lib3dsVector& nv = normals[f * 3 + k];
                group.mesh.addNormal(ofVec3f(nv[0], nv[1], nv[2]));
                if (texels) {
                    const Lib3dsTexel& t = m->texelL[face.points[k]];
                    group.mesh.addTexCoord(ofVec2f(t[0], t[1]));
                }
            }
            ++group.numFaces;
        }
        meshes.push_back(std::move(mesh));
    }
    lib3ds_file_free(file);
    modelLoaded(path);
    loaded = true;
    return true;
}

void model3DS::draw() {
    for (const mesh3DS& mesh : meshes)
        mesh.draw(*this);
}

// With lighting the file's material goes to GL's material state on the faces it covers; without,
// its diffuse colour becomes the current colour.
void model3DS::applyMaterial(const material3DS& m, bool lighting) {
    if (!lighting) {
        ofSetColor(int(m.diffuse.r * 255 + 0.5f), int(m.diffuse.g * 255 + 0.5f),
                   int(m.diffuse.b * 255 + 0.5f));
        return;
    }
    GLenum faces = m.twoSided ? GL_FRONT_AND_BACK : GL_FRONT;
    const GLfloat white[4] = {1, 1, 1, 1};
    const GLfloat diffuse[4] = {m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a};
    const GLfloat ambient[4] = {m.ambient.r, m.ambient.g, m.ambient.b, m.ambient.a};
    float s = m.shininessStrength;
    const GLfloat specular[4] = {m.specular.r * s, m.specular.g * s, m.specular.b * s, 1};
    glMaterialfv(faces, GL_DIFFUSE, m.textureMap.empty() ? diffuse : white);
    glMaterialfv(faces, GL_AMBIENT, ambient);
    glMaterialfv(faces, GL_SPECULAR, specular);
    glMaterialf(faces, GL_SHININESS, std::min(128.0f, 128.0f * m.shininess));
}

int model3DS::getNumFaces() const {
    int n = 0;
    for (const mesh3DS& m : meshes)
        n += m.getNumFaces();
    return n;
}

const material3DS* model3DS::getMaterial(const std::string& name) const {
    auto it = materials.find(name);
    return it == materials.end() ? nullptr : &it->second;
}

ofx3DModelLoader::ofx3DModelLoader() = default;

void ofx3DModelLoader::loadModel(std::string path, float scaleFactor) {
    std::string ext = ofToLower(std::filesystem::path(path).extension().string());
    if (ext != ".3ds") {
        ofLogError("ofx3DModelLoader") << "loadModel(): \"" << ofPrintable(path) << "\" is not a .3ds file";
        model.reset();
        return;
    }
    model = createModel();
    model->loadModel(ofToDataPath(path), scaleFactor);
}

void ofx3DModelLoader::setPosition(float x, float y, float z) {
    pos.set(x, y, z);
}

void ofx3DModelLoader::setScale(float x, float y, float z) {
    scale.set(x, y, z);
}

void ofx3DModelLoader::setRotation(int which, float angle, float rotX, float rotY, float rotZ) {
    if (which < 0) return;
    if (which >= numRotations) {
        numRotations = which + 1;
        rotAngle.resize(size_t(numRotations), 0.0f);
        rotAxis.resize(size_t(numRotations), ofPoint(0, 0, 0));
    }
    rotAngle[size_t(which)] = angle;
    rotAxis[size_t(which)].set(rotX, rotY, rotZ);
}

void ofx3DModelLoader::draw() {
    if (!model || !model->isLoaded()) return;
    ofPushMatrix();
    ofTranslate(pos.x, pos.y, pos.z);
    ofScale(scale.x, scale.y, scale.z);
    for (int i = 0; i < numRotations; ++i) {
        const ofPoint& axis = rotAxis[size_t(i)];
        // A zero angle or axis is no rotation at all (and has no direction to normalise).
        if (rotAngle[size_t(i)] != 0 && axis.length() > 0)
            ofRotate(rotAngle[size_t(i)], axis.x, axis.y, axis.z);
    }
    bool gl = ofGLObjectsCanUseGL();
    // Scaling shortens the normals; GL must renormalise them for the lighting to stay right.
    bool normalize = gl && glIsEnabled(GL_NORMALIZE) == GL_FALSE;
    if (normalize) glEnable(GL_NORMALIZE);
    model->draw();
    if (normalize) glDisable(GL_NORMALIZE);
    ofPopMatrix();
}
