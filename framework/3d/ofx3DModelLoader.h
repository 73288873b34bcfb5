// 3DS models over lib3ds: model3DS holds the meshes (grouped by material) and the material table of
// one file; ofx3DModelLoader places one model with a position, a scale and a list of rotations.
#pragma once

#include "ofColor.h"
#include "ofMesh.h"
#include "ofVec3f.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct material3DS {
    std::string name;
    ofFloatColor ambient{0.2f, 0.2f, 0.2f, 1};
    ofFloatColor diffuse{0.8f, 0.8f, 0.8f, 1};
    ofFloatColor specular{0, 0, 0, 1};
    float shininess = 0;         // specular exponent, 0..1
    float shininessStrength = 0; // scales the specular colour
    bool twoSided = false;
    std::string textureMap; // file name of the first texture map, empty when none
};

// The faces of one mesh that share a material: a triangle list with one normal per corner.
struct materialGroup3DS {
    std::string material;
    ofMesh mesh;
    int numFaces = 0;
};

class model3DS;

class mesh3DS {
public:
    std::string name;
    std::map<std::string, materialGroup3DS> groups; // keyed by material name
    int getNumFaces() const;
    void draw(model3DS& model) const;
};

class model3DS {
public:
    model3DS() = default;
    virtual ~model3DS() = default;

    // Reads the file once, checks it as of3dsCheckFile does and hands the checked bytes to lib3ds;
    // vertices are multiplied by scale. False when the file is missing, fails the check or cannot be
    // read; the model is then empty. The refusal is printed as a line naming the file and why, once
    // for each path and reason in the process: loading the same file again (another preset that
    // uses it) while the reason stays says nothing; another reason, or one after the file has
    // loaded, is said.
    bool loadModel(const std::string& path, float scale = 1.0f);
    virtual void draw();
    // Sets the surface colour of one material group before its faces are drawn: the file's
    // material by default. A subclass can override it, for example to draw in a colour of its own.
    virtual void applyMaterial(const material3DS& material, bool lighting);

    bool isLoaded() const { return loaded; }
    int getNumFaces() const;
    const std::vector<mesh3DS>& getMeshes() const { return meshes; }
    const std::map<std::string, material3DS>& getMaterials() const { return materials; }
    // The material of a name, or nullptr (faces without a material).
    const material3DS* getMaterial(const std::string& name) const;

private:
    std::vector<mesh3DS> meshes;
    std::map<std::string, material3DS> materials;
    bool loaded = false;
};

// Checks a file before lib3ds reads it: a regular file of at most 64 MB holding one main chunk (id
// 0x4D4D) no longer than the file, whose chunks, at every level, lie inside their parents and are the
// ones lib3ds's writer puts into a file of meshes and materials (editor data, materials with their
// colours and percentages, objects with one triangle mesh: points, point flags, texture coordinates,
// matrix, colour, faces with their material lists and smoothing). Counts fill their chunks exactly
// (the face list's is followed by its subchunks), names are ended within 63 characters, points are
// finite, the point list comes before the faces, every face's corners are below the point count and
// every face a material list names is below the face count. Anything else (lights, cameras, texture
// maps, keyframes) is refused. On failure, why says what is wrong and where.
bool of3dsCheckFile(const std::string& path, std::string& why);
// The same check of a file's bytes.
bool of3dsCheckBytes(const std::string& bytes, std::string& why);

class ofx3DModelLoader {
public:
    ofx3DModelLoader();
    virtual ~ofx3DModelLoader() = default;
    ofx3DModelLoader(const ofx3DModelLoader&) = delete;
    ofx3DModelLoader& operator=(const ofx3DModelLoader&) = delete;

    // Replaces the model with the one in the file (path through ofToDataPath). A name without the
    // ".3ds" extension leaves no model; a missing or bad file leaves an empty one. Either prints a line.
    void loadModel(std::string path, float scale = 1.0f);
    void setPosition(float x, float y, float z);
    void setScale(float x, float y, float z);
    // Sets rotation entry which (the list grows to hold it); entries apply in index order.
    void setRotation(int which, float angle, float rotX, float rotY, float rotZ);
    // Translates to the position, scales, applies the rotations and draws the model.
    void draw();

    // The current model, or nullptr when none is held.
    model3DS* getModel() const { return model.get(); }

    ofPoint pos;
    ofPoint scale{1, 1, 1};
    int numRotations = 0;
    std::vector<float> rotAngle;
    std::vector<ofPoint> rotAxis;

protected:
    // Makes the model object that loadModel fills; a subclass may return a model3DS subclass.
    virtual std::unique_ptr<model3DS> createModel() { return std::make_unique<model3DS>(); }

private:
    std::unique_ptr<model3DS> model;
};
