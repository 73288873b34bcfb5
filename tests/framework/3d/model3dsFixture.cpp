// Test fixture: builds a two-material 3DS file with the lib3ds API.
#include "model3dsFixture.h"

#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>

#include <cstring>

namespace {
// Builds a small 3DS scene in memory with lib3ds, saves it to the given path and frees it.
// Materials go in first; the faces then refer to them by name, so the names in both places must
// match.
void addMaterial(Lib3dsFile* file, const char* name, float r, float g, float b) {
    Lib3dsMaterial* m = lib3ds_material_new();
    std::strncpy(m->name, name, sizeof(m->name) - 1);
    m->diffuse[0] = r;
    m->diffuse[1] = g;
    m->diffuse[2] = b;
    m->diffuse[3] = 1;
    // The file owns the material from here on and frees it with itself.
    lib3ds_file_insert_material(file, m);
}
} // namespace

bool writeSquareModel(const std::filesystem::path& path) {
    Lib3dsFile* file = lib3ds_file_new();
    addMaterial(file, "red", 1, 0, 0);
    addMaterial(file, "blue", 0, 0, 1);
    Lib3dsMesh* mesh = lib3ds_mesh_new("square");
    lib3ds_matrix_identity(mesh->matrix);
    const float points[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
    lib3ds_mesh_new_point_list(mesh, 5);
    for (int i = 0; i < 5; ++i)
        std::memcpy(mesh->pointL[i].pos, points[i], sizeof(points[i]));
    // Indices into points; the blue face shares points 1 and 2 with the square. All three run
    // counter-clockwise seen from +z, so their normals agree.
    const Lib3dsWord faces[3][3] = {{0, 1, 2}, {0, 2, 3}, {1, 4, 2}};
    const char* materials[3] = {"red", "red", "blue"};
    lib3ds_mesh_new_face_list(mesh, 3);
    for (int f = 0; f < 3; ++f) {
        std::memcpy(mesh->faceL[f].points, faces[f], sizeof(faces[f]));
        std::strncpy(mesh->faceL[f].material, materials[f], sizeof(mesh->faceL[f].material) - 1);
    }
    lib3ds_file_insert_mesh(file, mesh);
    // The result is taken before the file and its mesh are freed.
    bool ok = lib3ds_file_save(file, path.c_str()) != 0;
    lib3ds_file_free(file);
    return ok;
}
