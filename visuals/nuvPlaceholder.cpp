// Placeholder preset: the identity of a built-in slot without its drawing. Leans on the
// built-in table for the slot's texts and on Global for the captions it publishes.
#include "nuvPlaceholder.h"

#include "Global.h"
#include "builtinPresets.h"

void nuvPlaceholder::init() {
    name = row->id;
    title = row->title;
    image = std::string("data/images/") + row->id + ".png";
    gl->par1Label = row->par1Label;
    gl->par2Label = row->par2Label;
}

void nuvPlaceholder::update() {
    if (gl->presetMod != lastMod) lastMod = gl->presetMod;
    if (gl->breaker != lastBreaker) lastBreaker = gl->breaker;
}
