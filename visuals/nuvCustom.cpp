// Shader preset: loads its program at every activation, converts Global's values each frame and
// draws one rectangle through the program into its own buffer, then shows the buffer mirrored so
// that gl_FragCoord's origin is the bottom-left of the output. The program and the buffer exist
// only while the preset is on show: a table of many shader presets holds one output-sized buffer,
// not one for each. A program that fails to build draws nothing. Leans on the framework's shader,
// frame buffer and drawing calls.
#include "nuvCustom.h"

#include "Global.h"
#include "externalPreset.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofUtils.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace {
// The vertex file beside a fragment file: same base name, extension "vert" in any letter case.
std::string findVertexFile(const std::string& folder, const std::string& baseName) {
    std::error_code ec;
    const std::string exact = folder + baseName + ".vert";
    if (std::filesystem::is_regular_file(exact, ec)) return exact;
    // Stepped with an error code: a listing that fails midway ends the search instead of throwing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (n.size() == baseName.size() + 5 && n.compare(0, baseName.size(), baseName) == 0 &&
            ofToLower(n.substr(baseName.size())) == ".vert" && it->is_regular_file(ec))
            return it->path().string();
    }
    return std::string();
}
} // namespace

nuvCustom::nuvCustom(std::string fileName, std::string file)
    : fileName(fileName), fragFile(file.empty() ? fileName + ".frag" : file) {}

void nuvCustom::init() {
    setExternalIdentity(*this, fileName, "Shader preset");
    resize();
    if (isActive) loadShader();
    shift = ofRandom(0, 1);
}

void nuvCustom::loadShader() {
    const std::string folder = gl->basePath + "presets/";
    const std::string frag = folder + fragFile;
    shader.unload();
    // Checked again at every activation: the file may have become a folder or a FIFO since the
    // listing, which must neither end nor block the output.
    std::string detail;
    if (!externalFileProblem(frag, &detail).empty()) {
        std::cout << "Shader preset " << ofPrintable(fileName) << " : " << ofPrintable(frag) << " " << detail
                  << ", it draws nothing" << std::endl;
        return;
    }
    shader.load(findVertexFile(folder, fileName), frag);
    if (!shader.isLoaded())
        std::cout << "Shader preset " << ofPrintable(fileName) << " : " << ofPrintable(frag)
                  << " did not build, it draws nothing" << std::endl;
}

// The buffer follows the output only while the preset is on show; a listed or dropped preset
// that is not has none.
void nuvCustom::resize() {
    resolution[0] = static_cast<float>(ofGetWidth());
    resolution[1] = static_cast<float>(ofGetHeight());
    const int w = static_cast<int>(resolution[0]), h = static_cast<int>(resolution[1]);
    if (!isActive || w < 1 || h < 1) {
        shaderFbo.destroy();
        return;
    }
    if (!shaderFbo.isAllocated() || shaderFbo.getWidth() != resolution[0] ||
        shaderFbo.getHeight() != resolution[1])
        shaderFbo.allocate(w, h, GL_RGBA);
}

void nuvCustom::kill() {
    std::cout << "Kill Shader : " << fileName << std::endl;
    Preset::kill();
    shader.unload();
    shaderFbo.destroy();
}

void nuvCustom::update() {
    if (gl->presetMod != lastMod) {
        lastMod = gl->presetMod;
        shift = ofRandom(0, 1);
    }
    if (gl->breaker != lastBreaker) {
        lastBreaker = gl->breaker;
        breakerValue = lastBreaker ? 1 : 0;
    }
    currentColoursToUnit(*gl, colors);
    banger = static_cast<float>(gl->banger / 100);
    par1 = static_cast<float>(gl->par1 / 100.0);
    par2 = static_cast<float>(gl->par2 / 100.0);
}

void nuvCustom::draw() {
    if (!shader.isLoaded()) return;
    const float w = static_cast<float>(ofGetWidth());
    const float h = static_cast<float>(ofGetHeight());
    ofPushMatrix();
    ofFill();
    ofSetColor(255, 255, 255);
    const float time = ofGetElapsedTimef();
    shaderFbo.begin();
    shader.begin();
    shader.setUniform1f("time", time);
    shader.setUniform2f("resolution", resolution[0], resolution[1]);
    shader.setUniform3f("color1", colors[0][0], colors[0][1], colors[0][2]);
    shader.setUniform3f("color2", colors[1][0], colors[1][1], colors[1][2]);
    shader.setUniform3f("color3", colors[2][0], colors[2][1], colors[2][2]);
    shader.setUniform3f("color4", colors[3][0], colors[3][1], colors[3][2]);
    shader.setUniform1f("eq1", gl->eq[0]);
    shader.setUniform1f("eq2", gl->eq[1]);
    shader.setUniform1f("eq3", gl->eq[2]);
    shader.setUniform1f("banger", banger);
    shader.setUniform1i("breaker", breakerValue);
    shader.setUniform1i("mode", lastMod);
    shader.setUniform1f("shift", shift);
    shader.setUniform1f("par1", par1);
    shader.setUniform1f("par2", par2);
    ofRect(0, 0, w, h);
    shader.end();
    shaderFbo.end();
    shaderFbo.draw(0, h, w, -h);
    ofSetColor(255, 255, 255);
    ofPopMatrix();
}
