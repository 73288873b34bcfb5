// The seven 3DS models of the model tunnels, written with lib3ds: open polygon frames in the x-y
// plane for the axis tunnels, a cube, a two-mesh cross and a three-ring cage for the scattered ones.
#pragma once

#include <string>
#include <vector>

struct tunnelModelInfo {
    const char* file; // name inside data/3d/
    int meshes;
    int faces;
    int materials;
};

// The models in the order they are written, with the counts each file is built to hold.
const std::vector<tunnelModelInfo>& tunnelModelList();

// Writes every model into dir (which must exist); false when lib3ds fails on one of them.
bool writeTunnelModels(const std::string& dir);
