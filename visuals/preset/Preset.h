// The base class of every visual generator. The preset table creates each preset once, gives it
// the shared state with setGl, and drives it only through these operations: init at start and at
// every switch to it (after active), update and draw once per output frame while it is current,
// resize when the output changes size, kill at every switch away from it.
#pragma once

#include <string>

class Global;
namespace presets {
class chainRegistry;
}

class Preset {
public:
    // No virtual destructor: presets are created once and never deleted (deleting one through a
    // Preset* would be undefined behaviour, so nothing does).
    virtual void init() {
        lastBreaker = false;
        lastMod = 1;
    }
    virtual void resize() {}
    virtual std::string getName() { return name; }
    virtual void setGl(Global* g) { gl = g; }
    virtual void active() { isActive = true; }
    virtual void kill() { isActive = false; }
    virtual void update() {}
    virtual void draw() {}
    // Hands the preset the registry its own off-screen chains join (the preset table's), the way
    // setGl hands it Global; a preset without such a chain has nothing to do with it.
    virtual void setChains(presets::chainRegistry& chains) {}

    Global* gl = nullptr;
    bool isActive = false;
    bool lastBreaker = false; // Global::breaker as last taken over in update
    int lastMod = 0;          // Global::presetMod as last taken over in update
    std::string name;         // the preset id users see
    std::string title;
    std::string image; // preview image path relative to Global::basePath
};
