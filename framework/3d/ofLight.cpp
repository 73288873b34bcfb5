// ofLight and the lighting switches. Switches go through the current renderer's 3D hooks, so the
// recording backend sees them; a light's own parameters are GL light state, set only when GL is in use.
#include "ofLight.h"

#include "ofGLUtils.h"
#include "ofGraphics.h"
#include "ofLog.h"

namespace {
// Shares a fixed set of GL light slots among the light objects and forwards lighting state to the
// renderer or to GL. A light keeps its parameters in its own fields, so they can be set before it
// has a slot; setup claims one and sends them all. From then on each setter resends the group it
// touched, and the node's position and orientation hooks resend the placement. The slot stays
// claimed until the light is destroyed.
constexpr int maxLights = 8;
bool slotUsed[maxLights] = {};

bool useGL() {
    return ofGLObjectsCanUseGL();
}

void glColorParam(int slot, GLenum what, const ofFloatColor& c) {
    const GLfloat v[4] = {c.r, c.g, c.b, c.a};
    glLightfv(GL_LIGHT0 + GLenum(slot), what, v);
}
} // namespace

void ofEnableLighting() {
    if (auto& r = ofGetCurrentRenderer()) r->enableLighting(true);
}

void ofDisableLighting() {
    if (auto& r = ofGetCurrentRenderer()) r->enableLighting(false);
}

bool ofGetLightingEnabled() {
    auto& r = ofGetCurrentRenderer();
    return r && r->getLighting();
}

void ofSetSmoothLighting(bool smooth) {
    if (auto& r = ofGetCurrentRenderer()) r->setSmoothLighting(smooth);
}

// The 0..255 channels are scaled to 0..1, so 51 becomes 0.2.
void ofSetGlobalAmbientColor(const ofColor& c) {
    if (auto& r = ofGetCurrentRenderer())
        r->setGlobalAmbientColor(ofFloatColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f));
}

ofLight::ofLight() = default;

ofLight::~ofLight() {
    if (slot < 0) return;
    // The light is switched off before its slot is released, so the next owner does not inherit a
    // lit slot.
    if (enabled) disable();
    slotUsed[slot] = false;
}

void ofLight::setup() {
    if (slot < 0) {
        // The scan stops at the lowest free slot: with 0 and 2 taken it picks 1. A light that
        // already has a slot skips this and only resends its settings.
        for (int i = 0; i < maxLights && slot < 0; ++i)
            if (!slotUsed[i]) slot = i;
        if (slot < 0) {
            ofLogError("ofLight") << "setup(): all " << maxLights << " lights are in use";
            return;
        }
        slotUsed[slot] = true;
    }
    applyColors();
    applyShape();
    applyPosition();
}

void ofLight::enable() {
    setup();
    // With no slot to be had, global lighting is left as it was.
    if (slot < 0) return;
    ofEnableLighting();
    applyPosition();
    if (auto& r = ofGetCurrentRenderer()) r->enableLight(slot, true);
    enabled = true;
}

// Only this light goes dark: it keeps its slot, and global lighting stays on for the others.
void ofLight::disable() {
    if (slot < 0) return;
    if (auto& r = ofGetCurrentRenderer()) r->enableLight(slot, false);
    enabled = false;
}

void ofLight::setPointLight() {
    type = OF_LIGHT_POINT;
    applyShape();
    applyPosition();
}

void ofLight::setDirectional() {
    type = OF_LIGHT_DIRECTIONAL;
    applyShape();
    applyPosition();
}

void ofLight::setSpotlight(float cutoffDegrees, float exponent) {
    type = OF_LIGHT_SPOT;
    spotCutoff = cutoffDegrees;
    spotExponent = exponent;
    applyShape();
    applyPosition();
}

void ofLight::setAmbientColor(const ofFloatColor& c) {
    ambient = c;
    applyColors();
}

void ofLight::setDiffuseColor(const ofFloatColor& c) {
    diffuse = c;
    applyColors();
}

void ofLight::setSpecularColor(const ofFloatColor& c) {
    specular = c;
    applyColors();
}

void ofLight::setAttenuation(float constant, float linear, float quadratic) {
    attenuation[0] = constant;
    attenuation[1] = linear;
    attenuation[2] = quadratic;
    applyShape();
}

// GL keeps the position in eye coordinates, transformed by the model-view matrix current now.
void ofLight::applyPosition() const {
    if (slot < 0 || !useGL()) return;
    GLfloat p[4];
    if (type == OF_LIGHT_DIRECTIONAL) {
        // GL reads a position with w = 0 as the direction towards the light, the reverse of the
        // way it shines. An unrotated light looks along (0, 0, -1), so (0, 0, 1) is sent.
        ofVec3f towardsLight = -getLookAtDir();
        p[0] = towardsLight.x;
        p[1] = towardsLight.y;
        p[2] = towardsLight.z;
        p[3] = 0;
    } else {
        // This includes the parents' transforms, but moving a parent does not call this light's
        // hooks; GL keeps the earlier place until the light itself is moved, set up or enabled.
        ofVec3f pos = getGlobalPosition();
        p[0] = pos.x;
        p[1] = pos.y;
        p[2] = pos.z;
        p[3] = 1;
    }
    glLightfv(GL_LIGHT0 + GLenum(slot), GL_POSITION, p);
    if (type == OF_LIGHT_SPOT) {
        ofVec3f d = getLookAtDir();
        const GLfloat dir[3] = {d.x, d.y, d.z};
        glLightfv(GL_LIGHT0 + GLenum(slot), GL_SPOT_DIRECTION, dir);
    }
}

void ofLight::applyColors() const {
    if (slot < 0 || !useGL()) return;
    glColorParam(slot, GL_AMBIENT, ambient);
    glColorParam(slot, GL_DIFFUSE, diffuse);
    glColorParam(slot, GL_SPECULAR, specular);
}

void ofLight::applyShape() const {
    if (slot < 0 || !useGL()) return;
    GLenum light = GL_LIGHT0 + GLenum(slot);
    glLightf(light, GL_CONSTANT_ATTENUATION, attenuation[0]);
    glLightf(light, GL_LINEAR_ATTENUATION, attenuation[1]);
    glLightf(light, GL_QUADRATIC_ATTENUATION, attenuation[2]);
    // A cutoff of 180 is GL's setting for light in all directions, so leaving spotlight mode has
    // to restore it.
    glLightf(light, GL_SPOT_CUTOFF, type == OF_LIGHT_SPOT ? spotCutoff : 180.0f);
    glLightf(light, GL_SPOT_EXPONENT, type == OF_LIGHT_SPOT ? spotExponent : 0.0f);
}
