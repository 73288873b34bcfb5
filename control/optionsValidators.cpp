// The options tab's input checks: whole numbers read with from_chars (nothing else in the text),
// sizes against the largest output side.
#include "optionsValidators.h"

#include "ofUtils.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace optionsValidators {

std::string typedValue(const std::string& text) {
    const char* const blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool wholeNumber(const std::string& text, long long& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, out);
    if (ec == std::errc::result_out_of_range) {
        // Digits only but too long: larger than anything allowed.
        out = text[0] == '-' ? -1 : std::numeric_limits<long long>::max();
        return at == end;
    }
    return ec == std::errc() && at == end;
}

std::string sizeProblem(const char* what, const std::string& text, int largest, int& value) {
    long long v = 0;
    if (!wholeNumber(text, v))
        return std::string(what) + " \"" + ofPrintable(text) + "\" is not a whole number";
    // A whole number is digits and a sign alone: nothing in it to escape.
    if (v < 1) return std::string(what) + " " + text + " is below 1";
    if (v > largest)
        return std::string(what) + " " + text + " is above the largest output size " +
               std::to_string(largest);
    value = int(v);
    return "";
}

bool captionSize(const std::string& caption, int& width, int& height) {
    const size_t colon = caption.rfind(" : ");
    if (colon == std::string::npos) return false;
    const std::string size = caption.substr(colon + 3);
    const size_t by = size.find('x');
    if (by == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!wholeNumber(size.substr(0, by), w) || !wholeNumber(size.substr(by + 1), h)) return false;
    width = int(std::min<long long>(w, std::numeric_limits<int>::max()));
    height = int(std::min<long long>(h, std::numeric_limits<int>::max()));
    return true;
}

} // namespace optionsValidators
