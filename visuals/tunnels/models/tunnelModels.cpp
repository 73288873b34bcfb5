// Builds the tunnel models face by face and saves them with lib3ds. Every triangle has corners of
// its own and smoothing group 0, so each facet is lit flat; corners run counter-clockwise seen from
// outside, so the normals lib3ds computes point outwards. The output depends on nothing but this code.
#include "tunnelModels.h"

#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

using vec = std::array<float, 3>;
using triangle = std::array<vec, 3>;

struct meshDef {
    const char* name;
    const char* material;
    std::vector<triangle> faces;
};

struct materialDef {
    const char* name;
    float r, g, b;
};

void quad(std::vector<triangle>& out, const vec& a, const vec& b, const vec& c, const vec& d) {
    out.push_back({a, b, c});
    out.push_back({a, c, d});
}

// A flat polygon frame around the z axis: `sides` corners at radius outer (inner edge at radius
// inner), the first at angle phase (degrees), from z = -depth/2 to depth/2. Eight triangles a side.
std::vector<triangle> polygonFrame(int sides, float outer, float inner, float depth, float phase,
                                   float yOffset = 0) {
    std::vector<triangle> out;
    const float h = depth / 2;
    const double pi = std::acos(-1.0);
    auto corner = [&](int i, float r, float z) {
        const double a = (phase + 360.0 * i / sides) * pi / 180.0;
        return vec{float(r * std::cos(a)), float(r * std::sin(a) + yOffset), z};
    };
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        const vec of0 = corner(i, outer, h), of1 = corner(j, outer, h);
        const vec ob0 = corner(i, outer, -h), ob1 = corner(j, outer, -h);
        const vec if0 = corner(i, inner, h), if1 = corner(j, inner, h);
        const vec ib0 = corner(i, inner, -h), ib1 = corner(j, inner, -h);
        quad(out, of0, of1, if1, if0); // front, facing +z
        quad(out, ob0, ib0, ib1, ob1); // back, facing -z
        quad(out, of0, ob0, ob1, of1); // outer rim
        quad(out, if0, if1, ib1, ib0); // inner rim
    }
    return out;
}

// An axis-aligned box from lo to hi, twelve triangles.
std::vector<triangle> box(const vec& lo, const vec& hi) {
    std::vector<triangle> out;
    auto p = [&](int x, int y, int z) {
        return vec{x ? hi[0] : lo[0], y ? hi[1] : lo[1], z ? hi[2] : lo[2]};
    };
    quad(out, p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1)); // +z
    quad(out, p(1, 0, 0), p(0, 0, 0), p(0, 1, 0), p(1, 1, 0)); // -z
    quad(out, p(1, 0, 1), p(1, 0, 0), p(1, 1, 0), p(1, 1, 1)); // +x
    quad(out, p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0)); // -x
    quad(out, p(0, 1, 1), p(1, 1, 1), p(1, 1, 0), p(0, 1, 0)); // +y
    quad(out, p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1)); // -y
    return out;
}

// The same faces with the axes turned cyclically, each point (x, y, z) becoming (z, x, y): a
// rotation, so the winding stays outward.
std::vector<triangle> turned(std::vector<triangle> faces) {
    for (triangle& t : faces)
        for (vec& v : t)
            v = vec{v[2], v[0], v[1]};
    return faces;
}

std::vector<triangle> joined(std::vector<triangle> a, const std::vector<triangle>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool save(const std::string& path, const std::vector<materialDef>& materials,
          const std::vector<meshDef>& meshes) {
    Lib3dsFile* file = lib3ds_file_new();
    for (const materialDef& m : materials) {
        Lib3dsMaterial* mat = lib3ds_material_new();
        std::strncpy(mat->name, m.name, sizeof(mat->name) - 1);
        const float diffuse[4] = {m.r, m.g, m.b, 1};
        std::memcpy(mat->diffuse, diffuse, sizeof(diffuse));
        const float ambient[4] = {m.r * 0.2f, m.g * 0.2f, m.b * 0.2f, 1};
        std::memcpy(mat->ambient, ambient, sizeof(ambient));
        lib3ds_file_insert_material(file, mat);
    }
    for (const meshDef& def : meshes) {
        Lib3dsMesh* mesh = lib3ds_mesh_new(def.name);
        lib3ds_matrix_identity(mesh->matrix);
        const auto faces = Lib3dsDword(def.faces.size());
        lib3ds_mesh_new_point_list(mesh, faces * 3);
        lib3ds_mesh_new_face_list(mesh, faces);
        for (Lib3dsDword f = 0; f < faces; ++f) {
            for (int k = 0; k < 3; ++k) {
                std::memcpy(mesh->pointL[f * 3 + k].pos, def.faces[f][size_t(k)].data(), sizeof(float) * 3);
                mesh->faceL[f].points[k] = Lib3dsWord(f * 3 + Lib3dsDword(k));
            }
            std::strncpy(mesh->faceL[f].material, def.material, sizeof(mesh->faceL[f].material) - 1);
            mesh->faceL[f].smoothing = 0;
            mesh->faceL[f].flags = 7; // all three edges visible
        }
        lib3ds_file_insert_mesh(file, mesh);
    }
    const bool ok = lib3ds_file_save(file, path.c_str()) != 0;
    lib3ds_file_free(file);
    return ok;
}

struct modelDef {
    tunnelModelInfo info;
    std::function<bool(const std::string&)> write;
};

const std::vector<modelDef>& models() {
    static const std::vector<modelDef> list = {
        // Octagon: corners make a roll about z visible where a round ring would hide it.
        {{"ring.3ds", 1, 64, 1},
         [](const std::string& p) {
             return save(p, {{"ring", 0.9f, 0.9f, 0.9f}},
                         {{"ring", "ring", polygonFrame(8, 1, 0.85f, 0.1f, 22.5f)}});
         }},
        {{"hexa.3ds", 1, 48, 1},
         [](const std::string& p) {
             return save(p, {{"hexa", 0.9f, 0.9f, 0.9f}},
                         {{"hexa", "hexa", polygonFrame(6, 1, 0.8f, 0.12f, 0)}});
         }},
        // Edges parallel to the axes: half-width 1 on x and y.
        {{"square.3ds", 1, 32, 1},
         [](const std::string& p) {
             return save(
                 p, {{"square", 0.9f, 0.9f, 0.9f}},
                 {{"square", "square", polygonFrame(4, std::sqrt(2.0f), std::sqrt(2.0f) * 0.8f, 0.12f, 45)}});
         }},
        // Apex up, its origin at the middle of the base edge: the centre sits 0.5 above the origin,
        // which a downward offset of half the scale brings back onto the axis.
        {{"triangle.3ds", 1, 24, 1},
         [](const std::string& p) {
             return save(p, {{"triangle", 0.9f, 0.9f, 0.9f}},
                         {{"triangle", "triangle", polygonFrame(3, 1, 0.75f, 0.12f, 90, 0.5f)}});
         }},
        {{"cube.3ds", 1, 12, 1},
         [](const std::string& p) {
             return save(p, {{"cube", 0.9f, 0.9f, 0.9f}},
                         {{"cube", "cube", box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f})}});
         }},
        // Three bars through the centre in two meshes of their own materials: x and z bars, y bar.
        {{"cross.3ds", 2, 36, 2},
         [](const std::string& p) {
             const float t = 0.1f;
             return save(p, {{"crossA", 0.9f, 0.9f, 0.9f}, {"crossB", 0.6f, 0.6f, 0.6f}},
                         {{"crossXZ", "crossA",
                           joined(box({-0.5f, -t, -t}, {0.5f, t, t}), box({-t, -t, -0.5f}, {t, t, 0.5f}))},
                          {"crossY", "crossB", box({-t, -0.5f, -t}, {t, 0.5f, t})}});
         }},
        // Three octagon frames in the three axis planes: a cage that reads as a ring from any side.
        {{"cring.3ds", 1, 192, 1},
         [](const std::string& p) {
             const auto ring = polygonFrame(8, 1, 0.85f, 0.1f, 22.5f);
             return save(p, {{"cring", 0.9f, 0.9f, 0.9f}},
                         {{"cring", "cring", joined(joined(ring, turned(ring)), turned(turned(ring)))}});
         }},
    };
    return list;
}

} // namespace

const std::vector<tunnelModelInfo>& tunnelModelList() {
    static const std::vector<tunnelModelInfo> list = [] {
        std::vector<tunnelModelInfo> out;
        for (const modelDef& m : models())
            out.push_back(m.info);
        return out;
    }();
    return list;
}

bool writeTunnelModels(const std::string& dir) {
    bool ok = true;
    for (const modelDef& m : models())
        ok = m.write(dir + "/" + m.info.file) && ok;
    return ok;
}
