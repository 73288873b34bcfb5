// What names a preset file: the one rule the drop, the import and the listing of "presets/" share,
// so a file taken at one of them is taken at the others.
#pragma once

#include <cstddef>
#include <string>

enum class presetFileKind { none, shader, quartz };

// The kind a file name (or a path: its last component) names: ".frag" a shader, ".qtz" a
// composition, the extension in any case after at least one character of name. A hidden name
// (".x.frag") names none, as the listing passes over hidden files; nor do "abcfrag" and ".frag".
inline presetFileKind presetFileKindOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto endsWith = [&](const char* tail, size_t length) {
        if (name.size() <= length || name[0] == '.') return false;
        for (size_t i = 0; i < length; ++i) {
            char c = name[name.size() - length + i];
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            if (c != tail[i]) return false;
        }
        return true;
    };
    if (endsWith(".frag", 5)) return presetFileKind::shader;
    if (endsWith(".qtz", 4)) return presetFileKind::quartz;
    return presetFileKind::none;
}
