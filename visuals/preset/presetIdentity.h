// The identity of the 90 built-in presets in slot order: for every slot its class, its id (the short
// name users see, e.g. "03" or "3DF01"), its title and the two parameter captions. The preset table
// builds its slots in this order and every built-in preset publishes its row at init, so each of
// these texts is written here only. The preview image of a slot is "data/images/<id>.png".
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

// Holds a constant table in which a row's position is its slot number, with a lookup from id to
// slot and compile-time checks on both. A preset's init reaches its row through publishIdentity,
// which passes the id to builtinSlotOf and copies the title and captions from the row found. The
// preset manager uses the same numbering when it fills its first slots and starts external presets
// right after them. The lookup scans from the front and stops at the first match, so it depends on
// ids being unique, which the last assertion enforces while compiling.
struct presetIdentity {
    // Cannot be derived from the id by adding a prefix: nuv3DM02 carries the id 3DP01, and
    // nuvMAS03 and nuvMAS04 carry MAS04 and MAS03, crossed over.
    const char* className;
    // The lookup key, compared exactly and with case. It also becomes the preset's name and part
    // of its image path, so changing it means renaming the preview image and changing the id the
    // preset passes to publishIdentity.
    const char* id;
    // Free to repeat between rows, unlike the id; many slots share "Triangles tunnel".
    const char* title;
    // The two captions go into the shared Global at publish time, so the preset that published
    // last decides what they read.
    const char* par1Label;
    const char* par2Label;
};

// Also the first slot after the built-in ones, where external presets begin, and the value
// builtinSlotOf returns for an unknown id. It has to change together with the number of rows.
constexpr size_t BUILTIN_PRESET_COUNT = 90;

// The length is left to the compiler so that the assertion below counts the rows really written;
// with a fixed length of 90, a missing row would be filled with null pointers and still pass.
// Inserting or moving a row renumbers the slots after it.
inline constexpr presetIdentity kBuiltinIdentities[] = {
    {"nuv01", "01", "3 bands simple equalizer", "bar width", "bar gap"},
    {"nuv02", "02", "Simple circle beat motion", "flip z", "flip x/y"},
    {"nuv03", "03", "Random square to cross", "stretch", "cross"},
    {"nuv04", "04", "Random circle to cross", "radius", "ring"},
    {"nuvP01", "P01", "Kaleido triangle fill add", "resolution", "thickness"},
    {"nuvP02", "P02", "Kaleido triangle fill move", "echo", "thickness"},
    {"nuvP03", "P03", "Kaleido triangle move", "echo", "amplitude"},
    {"nuvSHAP01", "SHAP01", "Heart shape tween", "scale", "amplitude"},
    {"nuvPART01", "PART01", "Particle system 1", "speed", "amount"},
    {"nuvPART02", "PART02", "Particle system 2", "speed", "amount"},
    {"nuvPART03", "PART03", "Particle system 3", "attract", "amount"},
    {"nuvPART04", "PART04", "Particle system 4", "attract", "scale"},
    {"nuvPART05", "PART05", "Particle system 5", "attract", "scale"},
    {"nuvPART06", "PART06", "Particle system 6", "amplitude", "scale"},
    {"nuvPART07", "PART07", "Particle system 7", "speed", "amount"},
    {"nuvPART08", "PART08", "Particle system 8", "speed", "amount"},
    {"nuvSL01", "SL01", "Simple ligne motion", "amount", "speed"},
    {"nuvSL02", "SL02", "Simple ligne motion", "amount", "rotation"},
    {"nuvFUZZ01", "FUZZ01", "Kaleido triangle fill move", "distance", "amount"},
    {"nuvFUZZ02", "FUZZ02", "Fuzz ribbon", "speed", "amount"},
    {"nuvBS01", "BS01", "Random square line", "stretch", "scale"},
    {"nuvBS02", "BS02", "Random square cross", "crossmaker", "scale"},
    {"nuvBS03", "BS03", "Random square maker", "square", "scale"},
    {"nuvBS04", "BS04", "Random square maker", "definition", "scale"},
    {"nuv3DM02", "3DP01", "Triangles tunnel", "speed", "explode"},
    {"nuv3DM04", "3DP02", "Triangles tunnel", "speed", "explode"},
    {"nuv3DM06", "3DP03", "Triangles tunnel", "speed", "explode"},
    {"nuv3DM07", "3DP04", "Triangles tunnel", "speed", "explode"},
    {"nuv3DM09", "3DP05", "Triangles tunnel", "speed", "explode"},
    {"nuv3DM10", "3DP06", "Triangles tunnel", "speed", "explode"},
    {"nuv3DM05", "3DP07", "Triangles tunnel", "speed", "scale"},
    {"nuv3DM08", "3DP08", "Triangles tunnel", "speed", "explode"},
    {"nuv3DM01", "3DT01", "Triangles tunnel", "speed", "explode"},
    {"nuv3DM03", "3DT02", "Triangles tunnel", "speed", "explode"},
    {"nuv3DM11", "3DT03", "Triangles tunnel", "speed", "explode"},
    {"nuv3DM12", "3DT04", "Triangles tunnel", "speed", "explode"},
    {"nuvSPHE01", "SPHE01", "Sphere vertex", "rotation", "fx zoom"},
    {"nuvSPHE02", "SPHE02", "Sphere vertex", "rotation", "rotation X"},
    {"nuvBLOB01", "BLOB01", "Blob system", "motor", "scale"},
    {"nuvBLOB02", "BLOB02", "Blob system", "motor", "scale"},
    {"nuv3DF01", "3DF01", "Triangles tunnel", "speed", "explode"},
    {"nuv3DF02", "3DF02", "Triangles tunnel", "speed", "explode"},
    {"nuv3DF03", "3DF03", "Triangles tunnel", "speed", "explode"},
    {"nuv3DF04", "3DF04", "Triangles tunnel", "speed", "explode"},
    {"nuv3DF05", "3DF05", "Triangles tunnel", "speed", "explode"},
    {"nuv3DF06", "3DF06", "Triangles tunnel", "numbers", "explode"},
    {"nuv3DF07", "3DF07", "Triangles tunnel", "numbers", "explode"},
    {"nuv3DF08", "3DF08", "Triangles tunnel", "numbers", "explode"},
    {"nuvPAT01", "PAT01", "Pattern square", "speed", "amount"},
    {"nuvPAT02", "PAT02", "Pattern square", "speed", "amount"},
    {"nuvPAT03", "PAT03", "Pattern square", "speed", "amount"},
    {"nuvPAT04", "PAT04", "Pattern square", "speed", "amount"},
    {"nuvPAT05", "PAT05", "Pattern square", "speed", "amount"},
    {"nuvPAT06", "PAT06", "Pattern square", "speed", "amount"},
    {"nuvPAT07", "PAT07", "Pattern square", "speed", "amount"},
    {"nuvPAT08", "PAT08", "Pattern square", "speed", "amount"},
    {"nuvPATT01", "PATT01", "Pattern square", "speed", "amount"},
    {"nuvPATT02", "PATT02", "Pattern square", "speed", "amount"},
    {"nuvPATT03", "PATT03", "Pattern square", "speed", "amount"},
    {"nuvPATT04", "PATT04", "Pattern square", "speed", "amount"},
    {"nuvMAS01", "MAS01", "Triangles Sphere", "amount", "speed"},
    {"nuvMAS02", "MAS02", "Triangles Sphere", "amount", "speed"},
    {"nuvMAS03", "MAS04", "Triangles Sphere", "amount", "speed"},
    {"nuvMAS04", "MAS03", "Triangles Sphere", "amount", "explode"},
    {"nuvSPI01", "SPI01", "Pattern square", "size", "z slide"},
    {"nuvSPI02", "SPI02", "Spirale sin", "speed", "size"},
    {"nuvSPI03", "SPI03", "Spirale sin", "speed", "decay"},
    {"nuvSPI04", "SPI04", "Spirale sin", "speed", "decay"},
    {"nuvSPI05", "SPI05", "Spirale sin", "speed", "decay"},
    {"nuvSPI06", "SPI06", "Spirale sin", "speed", "decay"},
    {"nuvSPI07", "SPI07", "Spirale sin", "speed", "decay"},
    {"nuvSPI08", "SPI08", "Spirale sin", "speed", "decay"},
    {"nuvRIB01", "RIB01", "Ribbons 3 bands", "amplitude", "explode"},
    {"nuvRIB02", "RIB02", "Ribbons 3 bands", "amplitude", "transform"},
    {"nuvRIB03", "RIB03", "Ribbons 3 bands", "explode", "rotation"},
    {"nuvRIB04", "RIB04", "Ribbons 3 bands", "amplitude", "spacer"},
    {"nuvRIBPT01", "RIBPT01", "Ribbons 3 bands", "amplitude", "size"},
    {"nuvRIBPT02", "RIBPT02", "Cloud points", "amplitude", "flip"},
    {"nuvBOX01", "BOX01", "Fuzz ribbon", "speed", "spacer"},
    {"nuvBOX02", "BOX02", "3D sphere", "speed", "spacer"},
    {"nuvWAV01", "WAV01", "Blob system", "wave", "spacer"},
    {"nuvWAV02", "WAV02", "Wave system", "wave", "spacer"},
    {"nuvWAV03", "WAV03", "Wave system", "wave", "rotation"},
    {"nuvWAV04", "WAV04", "Wave system", "wave", "rotation"},
    {"nuvWAV05", "WAV05", "Wave system", "attract", "rotation"},
    {"nuvWAV06", "WAV06", "Wave system", "wave", "explode"},
    {"nuvCIRC01", "CIRC01", "Circles Sphere", "amount", "speed"},
    {"nuvCIRC02", "CIRC02", "Circles Sphere", "amount", "speed"},
    {"nuvSOL01", "SOL01", "Solar comp", "thickness", "rotation"},
    {"nuvSOL02", "SOL02", "Solar comp", "scaler", "rotation"},
};
// Catches a row added or dropped without changing the constant, which would otherwise let the
// lookup read past the end or never reach the last rows.
static_assert(std::size(kBuiltinIdentities) == BUILTIN_PRESET_COUNT,
              "the built-in table holds exactly 90 slots");

// The slot whose id is `id`; BUILTIN_PRESET_COUNT when none is.
constexpr size_t builtinSlotOf(std::string_view id) {
    size_t slot = 0;
    // The bound is tested first, so the row after the last is never read. For "03" the scan passes
    // "01" and "02" and stops at slot 2.
    while (slot < BUILTIN_PRESET_COUNT && id != kBuiltinIdentities[slot].id)
        ++slot;
    // After a miss this is 90, one past the last row, so a caller must compare it with the count
    // before indexing, as publishIdentity does.
    return slot;
}

// Whether every id names one slot only (the lookup by id would find the first of two).
constexpr bool builtinIdsAreUnique() {
    // An id that also stands in an earlier row leads back to that row: if slots 2 and 5 shared
    // one, the lookup for slot 5 would return 2 and the check would fail.
    for (size_t slot = 0; slot < BUILTIN_PRESET_COUNT; ++slot)
        if (builtinSlotOf(kBuiltinIdentities[slot].id) != slot) return false;
    return true;
}
// Without this, the later of two presets sharing an id would publish the earlier one's title and
// captions. Only ids are compared; repeated class names would pass.
static_assert(builtinIdsAreUnique(), "two built-in slots share an id");
