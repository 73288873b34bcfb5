// 3DS loading and drawing. Files are first checked by of3dsCheckFile (lib3ds must never be handed a
// file it cannot parse: after repeated failed parses it aborts the process), then read with lib3ds
// into triangle lists grouped by material, with corner normals from the file's smoothing groups.
// Under GL the groups are drawn from client arrays with the file's materials on the fixed-function
// pipeline; under another renderer each group goes through the renderer as a mesh in its diffuse colour.
#include "ofx3DModelLoader.h"

#include "ofGLUtils.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofUtils.h"

#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {
constexpr uint16_t mainChunk = 0x4D4D;

uint16_t readU16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t readU32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

ofFloatColor rgba(const Lib3dsRgba c) {
    return ofFloatColor(c[0], c[1], c[2], 1.0f);
}
} // namespace

bool of3dsCheckFile(const std::string& path, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = "no such file";
        return false;
    }
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        why = "cannot read its size";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data(size_t(std::min<uintmax_t>(size, 1u << 30)));
    if (!in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size()))) {
        why = "cannot be read";
        return false;
    }
    if (data.size() < 6 || readU16(data.data()) != mainChunk) {
        why = "not a 3DS file (no main chunk)";
        return false;
    }
    uint32_t length = readU32(data.data() + 2);
    if (length < 6 || length > data.size()) {
        why = "main chunk claims " + std::to_string(length) + " bytes, file holds " +
              std::to_string(data.size());
        return false;
    }
    // Every chunk directly inside the main chunk must fit inside it.
    for (uint32_t at = 6; at < length;) {
        if (length - at < 6) {
            why = "truncated chunk header at byte " + std::to_string(at);
            return false;
        }
        uint32_t child = readU32(data.data() + at + 2);
        if (child < 6 || child > length - at) {
            why = "chunk at byte " + std::to_string(at) + " runs past the end";
            return false;
        }
        at += child;
    }
    return true;
}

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
    std::string why;
    if (!of3dsCheckFile(path, why)) {
        ofLogError("ofx3DModelLoader") << "cannot load \"" << path << "\": " << why;
        return false;
    }
    Lib3dsFile* file = lib3ds_file_load(path.c_str());
    if (!file) {
        ofLogError("ofx3DModelLoader") << "cannot load \"" << path << "\": lib3ds could not parse it";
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
        ofLogError("ofx3DModelLoader") << "loadModel(): \"" << path << "\" is not a .3ds file";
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
