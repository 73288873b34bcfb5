// What the two external preset kinds (shader and composition files) share: their identity from
// the file name, the check of their file, and the current colours as red, green, blue in 0..1.
#pragma once

#include "Global.h"
#include "Preset.h"
#include "ofFileUtils.h"
#include "ofMath.h"

#include <string>

// Why a preset's file may not be used, looked at without opening it, at listing, at import and
// at every activation alike: "not a regular file" (a folder, a FIFO, a device, gone) or "it is
// larger than 4 MB (...)"; empty when it may. detail, when given, gets what the file is ("it is a
// FIFO").
inline std::string externalFileProblem(const std::string& path, std::string* detail = nullptr) {
    const ofFileProblem problem = ofCheckFileToRead(path, OF_MAX_PROGRAM_SOURCE_BYTES);
    if (!problem) return "";
    if (detail) *detail = "it " + problem.why;
    return problem.kind == ofFileProblem::TOO_LARGE ? "it " + problem.why : "not a regular file";
}

// name = the file's name, the given title, the preview under "presets/preview/", and the
// generic captions.
inline void setExternalIdentity(Preset& p, const std::string& fileName, const char* title) {
    p.name = fileName;
    p.title = title;
    p.image = "presets/preview/" + fileName + ".png";
    p.gl->par1Label = "par 1";
    p.gl->par2Label = "par 2";
}

// Global's four current colours (0xRRGGBB) as components in 0..1.
inline void currentColoursToUnit(const Global& g, float colors[4][3]) {
    const int cs[4] = {g.color1, g.color2, g.color3, g.color4};
    for (int k = 0; k < 4; ++k) {
        colors[k][0] = ofMap(static_cast<float>((cs[k] >> 16) & 255), 0, 255, 0, 1);
        colors[k][1] = ofMap(static_cast<float>((cs[k] >> 8) & 255), 0, 255, 0, 1);
        colors[k][2] = ofMap(static_cast<float>(cs[k] & 255), 0, 255, 0, 1);
    }
}
