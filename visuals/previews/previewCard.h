// The card that stands in for the preview of a preset that cannot be rendered yet: its id large and
// its title below, light text on a dark background, at the thumbnail's size.
#pragma once

#include "ofFbo.h"

#include <string>
#include <vector>

// The title broken at spaces into lines of at most `width` characters (a longer word is cut).
std::vector<std::string> wrapCardTitle(const std::string& title, size_t width);

// Draws the card over (0, 0, 160, 120) of the current target, in its screen set-up.
void drawPreviewCard(const std::string& id, const std::string& title);

// Allocates `target` at 160 by 120 (RGB) and draws the card into it.
void renderPreviewCard(ofFbo& target, const std::string& id, const std::string& title);
