// The shared state object: field defaults, the eight colour banks, the keyboard command
// handler shared by both windows and the command sources, and the clamping entry points for
// outside input. Leans on the framework's events, random numbers, window size and frame buffer.
#include "Global.h"

#include "ofAppRunner.h"
#include "ofConstants.h"
#include "ofGLUtils.h"
#include "ofGraphics.h"
#include "ofMath.h"

#include <algorithm>
#include <cmath>
#include <iostream>

const int Global::defaultBanks[8][4] = {
    {0xFFFFFF, 0xFFCA00, 0xA300D9, 0x000000}, {0xFFFFFF, 0xAAAAAA, 0x444444, 0x000000},
    {0x000000, 0xFFFFFF, 0x00FFEE, 0x444444}, {0xFFFFFF, 0xFF00BB, 0x444444, 0x000000},
    {0xFFEF0D, 0xE8840C, 0xAA0000, 0x400C88}, {0x00FF00, 0xFFEF0D, 0xFF0000, 0x000000},
    {0x74FFF2, 0xFF73EC, 0xFEEB26, 0xFFFFFF}, {0x000000, 0x222222, 0x444444, 0xFFFFFF},
};

namespace {
// Eight times the 1024 the output starts at, and half the 16384 texture side usual on today's GL:
// at 16384 a side the chain's four buffers alone would take 4 GB, and each pass would touch a
// quarter of a billion pixels a frame.
constexpr int kLargestOutputSide = 8192;

// Clamps a finite value into [lo, hi] and truncates it toward zero; false for NaN or infinity.
bool clampedInt(double v, double lo, double hi, int& out) {
    if (!std::isfinite(v)) return false;
    out = static_cast<int>(std::min(hi, std::max(lo, v)));
    return true;
}
} // namespace

Global::Global() {
    for (int b = 0; b < 8; ++b) {
        bankColor1[b] = defaultBanks[b][0];
        bankColor2[b] = defaultBanks[b][1];
        bankColor3[b] = defaultBanks[b][2];
        bankColor4[b] = defaultBanks[b][3];
    }
}

// Keys: space break flag, 'a' automatic preset mode, up/down preset mod (wrapping 1..8),
// left/right selection steps, 'f' full screen, 'c' 'v' 'b' 'n' random colours 1-4, '0' all
// effects off, '1'..'8' toggle effect k-1. Every key but a guarded typed one prints the mod.
void Global::setKey(int key, KeySource source) {
    if (textEditing && source == KeySource::typed) return;

    switch (key) {
    case ' ':
        breaker = !breaker;
        break;
    case 'a':
        presetAuto = !presetAuto;
        break;
    case OF_KEY_LEFT:
        presetStep = -1;
        break;
    case OF_KEY_RIGHT:
        presetStep = 1;
        break;
    default:
        break;
    }
    // Any other key brings an out-of-range mod back by the same rule.
    stepPresetMod(key == OF_KEY_UP ? 1 : key == OF_KEY_DOWN ? -1 : 0);
    std::cout << "Preset Mod : " << presetMod << std::endl;

    if (key == 'p') return;

    if (key == 'f') {
        int zero = 0;
        ofNotifyEvent(fullScreenEvent, zero, this);
        allocateEchoFbo(ofGetWidth(), ofGetHeight());
    }

    if (key == 'c' || key == 'v' || key == 'b' || key == 'n') {
        int r = static_cast<int>(ofRandom(16777215));
        if (key == 'c')
            color1 = r;
        else if (key == 'v')
            color2 = r;
        else if (key == 'b')
            color3 = r;
        else
            color4 = r;
    }

    if (key >= '0' && key <= '8') {
        if (key == '0')
            fxOn.fill(false);
        else
            fxOn[key - '1'] = !fxOn[key - '1'];
        int zero = 0;
        ofNotifyEvent(changeEffectEvent, zero, this);
    }
}

bool Global::setPar1(double value) {
    return clampedInt(value, -100, 100, par1);
}

bool Global::setPar2(double value) {
    return clampedInt(value, -100, 100, par2);
}

bool Global::setFade(double value) {
    return clampedInt(value, -100, 100, fade);
}

bool Global::setFxValue(int index, double value) {
    if (index < 0 || index >= static_cast<int>(fxValue.size())) return false;
    return clampedInt(value, -100, 100, fxValue[index]);
}

bool Global::setPresetMod(double value) {
    return clampedInt(value, 1, 8, presetMod);
}

void Global::stepPresetMod(int steps) {
    presetMod += steps;
    if (presetMod >= 9)
        presetMod = 1;
    else if (presetMod <= 0)
        presetMod = 8;
}

bool Global::setColor(int k, double value) {
    int* fields[4] = {&color1, &color2, &color3, &color4};
    if (k < 1 || k > 4) return false;
    return clampedInt(value, 0, 0xFFFFFF, *fields[k - 1]);
}

bool Global::setBankColor(int bank, int k, double value) {
    std::array<int, 8>* banks[4] = {&bankColor1, &bankColor2, &bankColor3, &bankColor4};
    if (bank < 0 || bank > 7 || k < 1 || k > 4) return false;
    return clampedInt(value, 0, 0xFFFFFF, (*banks[k - 1])[bank]);
}

bool Global::setColorBank(double bank) {
    int b = 0;
    if (!clampedInt(bank, 0, 7, b)) return false;
    colorBank = b;
    color1 = bankColor1[b];
    color2 = bankColor2[b];
    color3 = bankColor3[b];
    color4 = bankColor4[b];
    return true;
}

bool Global::requestResize(double width, double height) {
    int w = 0, h = 0;
    if (!clampedInt(width, 1, 1e6, w) || !clampedInt(height, 1, 1e6, h)) return false;
    const int largest = largestOutputSide();
    if (w > largest || h > largest) {
        refuseOutput("Output size " + std::to_string(w) + "x" + std::to_string(h) +
                     " refused: above the largest output size " + std::to_string(largest));
        return false;
    }
    ofVec2f size(static_cast<float>(w), static_cast<float>(h));
    ofNotifyEvent(resizeEvent, size, this);
    allocateEchoFbo(w, h);
    return true;
}

void Global::refuseOutput(const std::string& line, const std::string& consolePrefix) {
    std::cout << consolePrefix << line << std::endl;
    outputRefusal = line;
    outputRefusalChanges += 1;
}

void Global::outputTaken() {
    if (outputRefusal.empty()) return;
    outputRefusal.clear();
    outputRefusalChanges += 1;
}

bool Global::requestReposition(double x, double y) {
    int px = 0, py = 0;
    if (!clampedInt(x, -1e6, 1e6, px) || !clampedInt(y, -1e6, 1e6, py)) return false;
    ofVec2f pos(static_cast<float>(px), static_cast<float>(py));
    ofNotifyEvent(repositionEvent, pos, this);
    return true;
}

bool Global::presetUnusable(int index) const {
    return index >= 0 && size_t(index) < presetRefusals.size() && !presetRefusals[size_t(index)].empty();
}

void Global::refusePreset(int index) const {
    if (presetUnusable(index)) std::cout << presetRefusals[size_t(index)] << std::endl;
}

int Global::largestOutputSide() {
    int largest = kLargestOutputSide;
    if (!ofGLContextIsCurrent()) return largest;
    GLint texture = 0, renderbuffer = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // A limit the context does not answer (0) does not count.
    for (GLint limit : {texture, renderbuffer, viewport[0], viewport[1]})
        if (limit > 0) largest = std::min(largest, int(limit));
    return largest;
}

void Global::allocateEchoFbo(int outputWidth, int outputHeight) {
    echoFbo.allocate(std::max(1, outputWidth / 2), std::max(1, outputHeight / 2), GL_RGBA);
    echoFbo.begin();
    ofClear(255, 255, 255, 0);
    echoFbo.end();
}
