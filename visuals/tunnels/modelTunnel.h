// The model tunnels: many instances of one 3DS model flying towards a fixed camera at the origin,
// lit by light 0, fogged in colour 4 and coloured by the three-colour cycle, drawn through an own
// chain without passes. One class holds the frame; each member is a table of its constants on it.
#pragma once

#include "Preset.h"
#include "colorModelLoader.h"
#include "tunnelFrame.h"

#include "PostProcessing.h"
#include "presetChain.h"
#include "ofEasyCam.h"

#include <array>
#include <vector>

namespace tunnels {

// How a member's elements lie and move: on the z axis, or scattered over the x-y plane.
enum class layout { axis, scattered };
// What turns a model about its own tilted axis every frame.
enum class spinKind { none, stepFactor, stepTimesAngle, constant };

// A member's constants; a member names those that differ from these defaults.
struct modelTunnelParams {
    const char* id = nullptr;    // its row of the identity table
    const char* model = nullptr; // path under Global::basePath
    layout kind = layout::axis;
    int count = 0;
    float spacing = 0;       // posZ of element e starts at -spacing * e
    float startY = 0;        // axis members
    float range = 0;         // scattered members: posX and posY random in [-range, range)
    float size = 0;          // fixed size, or the bound of a random one
    bool randomSize = false; // size random in [0, size)
    bool bandSize = false;   // size follows the element's band, times bandFactor
    std::array<float, 3> bandFactor{};
    double (*step)(int par1, int banger) = nullptr;
    bool doubleAdd = false; // posZ added in double precision
    float nearWrap = 0;     // past 0, posZ becomes -nearWrap
    float farWrap = 0;      // below -farWrap, posZ becomes 0 (0: none)
    spinKind spin = spinKind::none;
    float spinValue = 0;
    bool tilted = false; // scattered: tilt about (tiltX, tiltY, 0)
    float tiltX = 0, tiltY = 0;
    bool rollAboutX = false;                // axis: a positive par2 rolls about x instead of z
    bool ownTable = false;                  // the ring-cage rows, no par2 fan, par2 scales
    float lightLevel = 0;                   // light 0 diffuse in update = lightLevel * eq[0] (0: none)
    double (*ambient)(float eq0) = nullptr; // ambient grey in update, or null
    std::array<float, 3> lightDir{};
    float diffuse = 0;
    int ambientGrey = -1; // set in resize, -1: none
    float fogStart = 0, fogEnd = 0;
    motionTable motion = motionTable::axis;
    const char* resizeLine = nullptr;
    const char* killLine = nullptr;
};

class modelTunnel : public presets::withOwnChain<Preset> {
public:
    void init() override;
    void resize() override;
    void kill() override;
    void update() override;
    void draw() override;
    // Draws element index through the loader in the current transform.
    void drawModel(int index);

    const modelTunnelParams& params;
    ofEasyCam camera;
    colorModelLoader loader;
    bool firstInit = true;
    std::vector<float> posX, posY, posZ, tilt, angle1, angle2, size;
    std::vector<int> color;

protected:
    explicit modelTunnel(const modelTunnelParams& s) : params(s) {}

private:
    void fitChain();
    void layOut();
};

} // namespace tunnels

// Axis tunnels: square, triangle, hexagon and ring frames on the z axis.
class nuv3DM01 final : public tunnels::modelTunnel {
public:
    nuv3DM01();
};
class nuv3DM03 final : public tunnels::modelTunnel {
public:
    nuv3DM03();
};
class nuv3DM11 final : public tunnels::modelTunnel {
public:
    nuv3DM11();
};
class nuv3DM12 final : public tunnels::modelTunnel {
public:
    nuv3DM12();
};

// Scattered tunnels: cubes, crosses and ring cages spread over the x-y plane.
class nuv3DM02 final : public tunnels::modelTunnel {
public:
    nuv3DM02();
};
class nuv3DM04 final : public tunnels::modelTunnel {
public:
    nuv3DM04();
};
class nuv3DM09 final : public tunnels::modelTunnel {
public:
    nuv3DM09();
};
class nuv3DM10 final : public tunnels::modelTunnel {
public:
    nuv3DM10();
};
class nuv3DM05 final : public tunnels::modelTunnel {
public:
    nuv3DM05();
};
