// Writes the small 3DS model the loader tests use, through lib3ds itself.
#pragma once

#include <filesystem>

// A unit square in the x-y plane at z = 0 (two triangles of material "red", diffuse (1, 0, 0)) and one
// triangle of material "blue" (diffuse (0, 0, 1)) over x = 1..2. Returns false when lib3ds fails.
bool writeSquareModel(const std::filesystem::path& path);
