// The checks the options tab makes on what the user typed or chose before it acts on it: the
// custom output size and the size a display caption names (the OSC settings keep the OSC layer's
// rule, oscSettings).
// Each check says why a text is refused, in the words the tab prints (the text itself made printable),
// or "" when it is taken.
#pragma once

#include <string>

namespace optionsValidators {

// A field's text as it is read: without the blanks, tabs and line ends around it, which the field
// does not show ("800 " reads as 800).
std::string typedValue(const std::string& text);

// The whole text as a decimal integer; false when anything else is in it. Digits too many for a
// long long read as the largest value of their sign's side (-1 for a negative one).
bool wholeNumber(const std::string& text, long long& out);

// Why a custom width or height text (`what` names it) cannot become a window side of 1..largest;
// "" when it can, with the side in value.
std::string sizeProblem(const char* what, const std::string& text, int largest, int& value);

// The size at the end of a display caption ("XGA : 1024x768"); false for a caption without one.
bool captionSize(const std::string& caption, int& width, int& height);

} // namespace optionsValidators
