// Shader preset: a ".frag" file of "presets/" (with an optional ".vert" of the same name) run
// over the whole output every frame, fed the time, the size, the colours, the audio results
// and the live controls as uniforms.
#pragma once

#include "Preset.h"
#include "ofFbo.h"
#include "ofShader.h"

#include <string>

class nuvCustom : public Preset {
public:
    // fileName is the preset's name (the file name without its extension); file is the real
    // name of the fragment file in "presets/" (fileName + ".frag" when empty).
    explicit nuvCustom(std::string fileName, std::string file = "");

    void init() override;
    void resize() override;
    void kill() override;
    void update() override;
    void draw() override;

    ofShader shader;
    ofFbo shaderFbo;
    float resolution[2] = {0, 0};
    float colors[4][3] = {};
    int breakerValue = 0;
    float banger = 0;
    float shift = 0;
    float par1 = 0;
    float par2 = 0;
    std::string fileName;
    std::string fragFile;

private:
    void loadShader();
};
