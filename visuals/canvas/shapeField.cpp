// The shape field shared by the random shape presets: layout, band drive, the group loops and the
// par1 stretch. Leans on the framework's random generator and drawing calls and on Global.
#include "shapeField.h"

#include "Global.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofMath.h"

#include <cstdlib>

void shapeFieldPreset::drawShapePlace(int s, float minSize, float maxSize) {
    shapeX[s] = canvas::truncInt(ofRandom(float(ofGetWidth())));
    shapeY[s] = canvas::truncInt(ofRandom(float(ofGetHeight())));
    shapeSize[s] = canvas::truncInt(ofRandom(minSize, maxSize));
}

void shapeFieldPreset::initField(const char* id) {
    canvas::publishIdentity(*this, id);
    for (float& l : level)
        l = 0;
}

bool shapeFieldPreset::stepField(float offScale) {
    // Both take-overs run before the levels because takeOverLevels reads lastBreaker: a break
    // switched this frame changes the drive in the same frame.
    const bool modChanged = canvas::takeOverMod(*this);
    canvas::takeOverBreak(*this);
    takeOverLevels(offScale);
    return modChanged;
}

void shapeFieldPreset::takeOverLevels(float offScale) {
    for (int i = 0; i < 3; ++i)
        level[i] = lastBreaker ? gl->beatEnvelope[i] : gl->eq[i] * offScale;
}

int shapeFieldPreset::groupsShown() const {
    // A mod of 12 gives 8 groups, so the last group starts at shape 21 and its members end at 23,
    // the last array slot.
    return lastMod < 0 ? 0 : lastMod > GROUP_COUNT ? GROUP_COUNT : lastMod;
}

void shapeFieldPreset::stretchFromPar1(float& stretchX, float& stretchY) const {
    // Widened so that the products below are computed in 64 bits. The division is whole-number:
    // par1 = 1 at width 1920 gives 38, not 38.4.
    const long long par1 = gl->par1;
    if (par1 > 0) {
        stretchX = float(par1 * ofGetWidth() / 50);
        stretchY = 0;
    } else {
        stretchY = float(std::llabs(par1) * ofGetHeight() / 50);
        stretchX = 0;
    }
}

int shapeFieldPreset::scaledSize(int i, int s) const {
    // With par2 = 0, shapeSize 100 and level 0.5 the result is 1.1 * 200 = 220.
    return canvas::truncInt((gl->par2 / 100.0 + 1.1) * (shapeSize[s] * level[i] * 4.0));
}

void shapeFieldPreset::beginMember(int i) {
    ofPushMatrix();
    // The bracket restores the matrix only, so this colour stays set after endMember.
    ofSetHexColor(canvas::bandColor(*gl, i));
}

void shapeFieldPreset::endMember() {
    ofPopMatrix();
}

void drawCentredRect(float x, float y, float w, float h) {
    ofRect(x - w * 0.5f, y - h * 0.5f, w, h);
}
