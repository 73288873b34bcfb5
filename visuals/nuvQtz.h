// Composition preset: a ".qtz" file of "presets/" rendered by the composition renderer on the
// output window's context, its published inputs fed from Global every frame.
#pragma once

#include "Preset.h"
#include "QCRenderer.h"

#include <string>
#include <vector>

class nuvQtz : public Preset {
public:
    // fileName is the preset's name (the file name without ".qtz"); file is the real name of
    // the composition in "presets/" (fileName + ".qtz" when empty).
    explicit nuvQtz(std::string fileName, std::string file = "");

    void init() override;
    void resize() override {}
    void kill() override;
    void update() override;
    void draw() override;

    float colors[4][3] = {};
    int breakerValue = 0;
    float par1 = 0;
    float par2 = 0;
    std::string fileName;
    std::string qtzFile;
    QCRenderer* renderer = nullptr; // owned; exists only while the preset is current
    std::vector<std::string> inputKeys;
};
