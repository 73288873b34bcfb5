// The shape tunnels: lit, fogged fields of simple shapes (wire spheres, circles, triangles, lines,
// rectangles) drawn through an own chain without passes. The depth members fly their elements along
// z towards the camera; the orbiting members keep them scattered and turn each about the origin.
#pragma once

#include "Preset.h"
#include "tunnelFrame.h"

#include "PostProcessing.h"
#include "presetChain.h"
#include "ofEasyCam.h"

#include <array>
#include <vector>

namespace tunnels {

enum class shapeKind { sphere, circle, line, rectOutline, rectFilled };

// A member's constants; a member names those that differ from these defaults.
struct shapeTunnelParams {
    const char* id = nullptr; // its row of the identity table
    bool orbit = false;       // orbiting member: scattered elements, no travel along z
    int elements = 0;         // array length
    float spacing = 0;        // depth members: posZ of element e starts at -spacing * e
    bool scatterXY = false;   // depth members: posX and posY random in [-400, 400)
    float sizeMax = 0;        // size random in [0, sizeMax)
    shapeKind shape = shapeKind::sphere;
    int sphereResolution = 0; // set by init, 0: none
    int circleResolution = 0; // set before each circle, 0: none
    float lineWidth = 0;
    bool sizePlusDrive = false;                         // radius size + 0.2 * drive * size, else size * drive
    std::array<double, 3> driveFactor{}, driveOffset{}; // drive of cycle place e mod 3 from its band
    double (*step)(int par1, int banger) = nullptr;     // depth members: travel per frame
    double (*speed)(int par1, int banger) = nullptr;    // orbiting members: rotation scale
    int (*count)(int par1) = nullptr;                   // orbiting members with a variable count, or null
    float lightLevel = 0;                               // light 0 diffuse = lightLevel * eq[0]
    std::array<float, 3> lightDir{};
    int ambientGrey = 0;
    float camZ = 0;
    float fogStart = 0, fogEnd = 0; // fixed fog; 0, 0: from the count
    bool rowSevenB = false;         // depth members: row 7 turns about x and y with sines
    float k4 = 0;                   // orbiting members: rate of row 4's z turn
    double rotZDivisor = 0, rotXDivisor = 0, rotYDivisor = 0;
    bool rotZScaled = false;   // the z turn is scaled by speed too
    bool breakColours = false; // during a break the colours are scaled by the beat envelopes
    const char* resizeLine = nullptr;
    const char* killLine = nullptr;
};

// The orbit rows: base angles about z, x and y of element a at elapsed time t.
turn orbitMotion(int mod, float a, float t, float k4);

class shapeTunnel : public presets::withOwnChain<Preset> {
public:
    void init() override;
    void resize() override;
    void kill() override;
    void update() override;
    void draw() override;
    // Draws element index in the current transform.
    void drawModel(int index);

    const shapeTunnelParams& params;
    ofEasyCam camera;
    std::vector<float> posX, posY, posZ, size, angle1, angle2, drive;
    std::vector<int> color;
    int count = 0;   // elements updated and drawn this frame
    float speed = 0; // orbiting members' rotation scale this frame

protected:
    explicit shapeTunnel(const shapeTunnelParams& s) : params(s) {}

private:
    void fitChain();
    turn angles(int e, float t) const;
};

} // namespace tunnels

class nuv3DF01 final : public tunnels::shapeTunnel {
public:
    nuv3DF01();
};
class nuv3DF02 final : public tunnels::shapeTunnel {
public:
    nuv3DF02();
};
class nuv3DF03 final : public tunnels::shapeTunnel {
public:
    nuv3DF03();
};
class nuv3DF04 final : public tunnels::shapeTunnel {
public:
    nuv3DF04();
};
class nuv3DF05 final : public tunnels::shapeTunnel {
public:
    nuv3DF05();
};
class nuv3DF06 final : public tunnels::shapeTunnel {
public:
    nuv3DF06();
};
class nuv3DF07 final : public tunnels::shapeTunnel {
public:
    nuv3DF07();
};
class nuv3DF08 final : public tunnels::shapeTunnel {
public:
    nuv3DF08();
};
