// Colour override on the framework's 3DS loader: the loader makes colorModel3DS models, whose
// material step sets the override as the current colour and makes no material call, so under the
// framework's lighting (colour material on) the override is the lit surface colour.
#include "colorModelLoader.h"

#include "ofGraphics.h"

void colorModel3DS::setColor(int hex) {
    overrideColor = hex;
    useOverrideColor = true;
}

void colorModel3DS::applyMaterial(const material3DS& material, bool lighting) {
    if (!useOverrideColor) {
        model3DS::applyMaterial(material, lighting);
        return;
    }
    ofSetColor((overrideColor >> 16) & 0xFF, (overrideColor >> 8) & 0xFF, overrideColor & 0xFF, 255);
}

void colorModelLoader::setColor(int hex) {
    // Every model this loader makes is a colorModel3DS (createModel).
    if (auto* m = static_cast<colorModel3DS*>(getModel())) m->setColor(hex);
}
