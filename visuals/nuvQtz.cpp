// Composition preset: creates a renderer for its file at every activation and releases it at
// kill, passes colours, band levels, parameters, mod and break flag to the inputs the
// composition publishes, and renders it at the elapsed time. Leans on QCRenderer and Global.
#include "nuvQtz.h"

#include "Global.h"
#include "externalPreset.h"
#include "ofMath.h"
#include "ofUtils.h"

#include <GL/glew.h>

#include <iostream>

nuvQtz::nuvQtz(std::string fileName, std::string file)
    : fileName(fileName), qtzFile(file.empty() ? fileName + ".qtz" : file) {}

void nuvQtz::init() {
    setExternalIdentity(*this, fileName, "Quartz preset");
    resize();
    if (isActive) {
        std::cout << "Load Quartz" << std::endl;
        // A renderer still held (init twice without a kill) is released, never leaked.
        if (renderer) renderer->release();
        renderer = QCRenderer::initWithOpenGLContext(gl->basePath + "presets/" + qtzFile);
    }
}

void nuvQtz::kill() {
    std::cout << "Kill Quartz : " << fileName << std::endl;
    if (renderer) renderer->release();
    renderer = nullptr;
}

void nuvQtz::update() {
    if (gl->presetMod != lastMod) {
        lastMod = gl->presetMod;
        std::cout << "Custom QTZ mod : " << lastMod << std::endl;
    }
    if (gl->breaker != lastBreaker) {
        lastBreaker = gl->breaker;
        breakerValue = lastBreaker ? 1 : 0;
    }
    currentColoursToUnit(*gl, colors);
    par1 = static_cast<float>(gl->par1 / 100.0);
    par2 = static_cast<float>(gl->par2 / 100.0);
    inputKeys.clear();
    if (!renderer) return;
    inputKeys = renderer->inputKeys();
    auto contains = [&](const std::string& key) {
        for (const auto& k : inputKeys)
            if (k == key) return true;
        return false;
    };
    for (int k = 0; k < 4; ++k) {
        const std::string key = "color" + ofToString(k + 1);
        if (contains(key))
            renderer->setValueForInputKey(
                QCValue::colorWithCalibratedRed(colors[k][0], colors[k][1], colors[k][2], 1.0f), key);
    }
    for (int k = 0; k < 3; ++k) {
        const std::string key = "eq" + ofToString(k + 1);
        if (contains(key)) renderer->setValueForInputKey(QCValue::numberWithFloat(gl->eq[k]), key);
    }
    if (contains("par1")) renderer->setValueForInputKey(QCValue::numberWithFloat(par1), "par1");
    if (contains("par2")) renderer->setValueForInputKey(QCValue::numberWithFloat(par2), "par2");
    if (contains("mod")) renderer->setValueForInputKey(QCValue::numberWithInt(lastMod), "mod");
    if (contains("breaker")) renderer->setValueForInputKey(QCValue::numberWithInt(breakerValue), "breaker");
}

void nuvQtz::draw() {
    if (!renderer) return; // nothing to render: the output keeps the background
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    renderer->renderAtTime(static_cast<double>(ofGetElapsedTimef()));
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
