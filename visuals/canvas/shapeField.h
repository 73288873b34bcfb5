// The shape field: 24 random shapes in 8 groups of 3. Preset mod m shows groups 0 to m - 1; member
// i of a group is drawn in colour i + 1 and driven by band i. The presets that lay out such a field
// derive from shapeFieldPreset, which holds the field, the band drive and the loops over groups.
#pragma once

#include "Preset.h"
#include "canvasCommon.h"

class shapeFieldPreset : public Preset {
public:
    static constexpr int SHAPE_COUNT = 24;
    static constexpr int GROUP_COUNT = 8;

    float level[3] = {};
    int shapeX[SHAPE_COUNT] = {};
    int shapeY[SHAPE_COUNT] = {};
    int shapeSize[SHAPE_COUNT] = {};

protected:
    // Shape by shape: x = ofRandom(W), y = ofRandom(H), size = ofRandom(minSize, maxSize), each
    // truncated; then afterShape(s) for any further draw of that shape.
    template <class F> void randomizeShapes(float minSize, float maxSize, F&& afterShape) {
        for (int s = 0; s < SHAPE_COUNT; ++s) {
            drawShapePlace(s, minSize, maxSize);
            afterShape(s);
        }
    }
    void randomizeShapes(float minSize, float maxSize) {
        randomizeShapes(minSize, maxSize, [](int) {});
    }

    // Publishes the identity and zeroes the band drive (the caller lays out the field).
    void initField(const char* id);
    // The copy-and-react step and the band drive of one frame; true when the preset mod changed (the
    // caller then lays out the field again).
    bool stepField(float offScale);

    // level[i] = beat envelope with the break on, else band level times offScale.
    void takeOverLevels(float offScale);

    // Groups shown at the current lastMod: 0 to 8 (a mod outside 1..8 never reaches past the field).
    int groupsShown() const;

    // group(first) for the first shape of every group shown, in order.
    template <class F> void forEachGroup(F&& group) {
        const int groups = groupsShown();
        for (int g = 0; g < groups; ++g)
            group(3 * g);
    }

    // member(i, s) for the three members of the group starting at `first`, each inside its own
    // matrix bracket and in colour i + 1.
    template <class F> void forEachMember(int first, F&& member) {
        for (int i = 0; i < 3; ++i) {
            beginMember(i);
            member(i, first + i);
            endMember();
        }
    }

    // par1 > 0: stretchX = (par1 * W) / 50, stretchY = 0; else stretchY = (|par1| * H) / 50,
    // stretchX = 0 (integers).
    void stretchFromPar1(float& stretchX, float& stretchY) const;

    // Size of member i of shape s in the square presets: ((par2 / 100 + 1.1) * shapeSize * level * 4)
    // truncated, so par2 scales it from 0.1 to 2.1 times.
    int scaledSize(int i, int s) const;

private:
    void drawShapePlace(int s, float minSize, float maxSize);
    void beginMember(int i);
    void endMember();
};

// Centred rectangle w x h at (x, y): ofRect(x - w * 0.5, y - h * 0.5, w, h).
void drawCentredRect(float x, float y, float w, float h);
