// The one list of built-in presets, in slot order, with a size check. Leans on the placeholder
// preset for classes that are not built yet; a family replaces its rows' null factory with
// makePreset<itsClass> once the class exists.
#include "builtinPresets.h"

#include "nuvPlaceholder.h"
#include "nuv01.h"
#include "nuv02.h"
#include "nuv03.h"
#include "nuv04.h"
#include "nuvBS01.h"
#include "nuvBS02.h"
#include "nuvBS03.h"
#include "nuvBS04.h"
#include "driftingParticlePresets.h"
#include "burstParticlePresets.h"
#include "nuvSHAP01.h"
#include "nuvP01.h"
#include "nuvP02.h"
#include "nuvP03.h"
#include "nuvSL01.h"
#include "nuvSL02.h"
#include "nuvBLOB01.h"
#include "nuvBLOB02.h"
#include "nuvWAV01.h"
#include "nuvWAV02.h"
#include "nuvWAV03.h"
#include "nuvWAV04.h"
#include "nuvWAV05.h"
#include "nuvWAV06.h"
#include "nuvSOL01.h"
#include "nuvSOL02.h"
#include "nuvFUZZ01.h"
#include "nuvFUZZ02.h"
#include "noiseRibbonPresets.h"
#include "noiseGridPresets.h"
#include "sphereVertexPresets.h"
#include "triangleSpherePresets.h"
#include "circleSpherePresets.h"
#include "latticePresets.h"
#include "modelTunnel.h"
#include "sphereTunnels.h"
#include "patternPresets.h"
#include "shapeTunnels.h"
#include "spiralPresets.h"

#include <cstring>
#include <iterator>

namespace {
const builtinSlot kSlots[] = {
    {"nuv01", "01", "3 bands simple equalizer", "bar width", "bar gap", makePreset<nuv01>,
     destroyPreset<nuv01>},
    {"nuv02", "02", "Simple circle beat motion", "flip z", "flip x/y", makePreset<nuv02>,
     destroyPreset<nuv02>},
    {"nuv03", "03", "Random square to cross", "stretch", "cross", makePreset<nuv03>, destroyPreset<nuv03>},
    {"nuv04", "04", "Random circle to cross", "radius", "ring", makePreset<nuv04>, destroyPreset<nuv04>},
    {"nuvP01", "P01", "Kaleido triangle fill add", "resolution", "thickness", makePreset<nuvP01>,
     destroyPreset<nuvP01>},
    {"nuvP02", "P02", "Kaleido triangle fill move", "echo", "thickness", makePreset<nuvP02>,
     destroyPreset<nuvP02>},
    {"nuvP03", "P03", "Kaleido triangle move", "echo", "amplitude", makePreset<nuvP03>,
     destroyPreset<nuvP03>},
    {"nuvSHAP01", "SHAP01", "Heart shape tween", "scale", "amplitude", makePreset<nuvSHAP01>,
     destroyPreset<nuvSHAP01>},
    {"nuvPART01", "PART01", "Particle system 1", "speed", "amount", makePreset<nuvPART01>,
     destroyPreset<nuvPART01>},
    {"nuvPART02", "PART02", "Particle system 2", "speed", "amount", makePreset<nuvPART02>,
     destroyPreset<nuvPART02>},
    {"nuvPART03", "PART03", "Particle system 3", "attract", "amount", makePreset<nuvPART03>,
     destroyPreset<nuvPART03>},
    {"nuvPART04", "PART04", "Particle system 4", "attract", "scale", makePreset<nuvPART04>,
     destroyPreset<nuvPART04>},
    {"nuvPART05", "PART05", "Particle system 5", "attract", "scale", makePreset<nuvPART05>,
     destroyPreset<nuvPART05>},
    {"nuvPART06", "PART06", "Particle system 6", "amplitude", "scale", makePreset<nuvPART06>,
     destroyPreset<nuvPART06>},
    {"nuvPART07", "PART07", "Particle system 7", "speed", "amount", makePreset<nuvPART07>,
     destroyPreset<nuvPART07>},
    {"nuvPART08", "PART08", "Particle system 8", "speed", "amount", makePreset<nuvPART08>,
     destroyPreset<nuvPART08>},
    {"nuvSL01", "SL01", "Simple ligne motion", "amount", "speed", makePreset<nuvSL01>,
     destroyPreset<nuvSL01>},
    {"nuvSL02", "SL02", "Simple ligne motion", "amount", "rotation", makePreset<nuvSL02>,
     destroyPreset<nuvSL02>},
    {"nuvFUZZ01", "FUZZ01", "Kaleido triangle fill move", "distance", "amount", makePreset<nuvFUZZ01>,
     destroyPreset<nuvFUZZ01>},
    {"nuvFUZZ02", "FUZZ02", "Fuzz ribbon", "speed", "amount", makePreset<nuvFUZZ02>,
     destroyPreset<nuvFUZZ02>},
    {"nuvBS01", "BS01", "Random square line", "stretch", "scale", makePreset<nuvBS01>,
     destroyPreset<nuvBS01>},
    {"nuvBS02", "BS02", "Random square cross", "crossmaker", "scale", makePreset<nuvBS02>,
     destroyPreset<nuvBS02>},
    {"nuvBS03", "BS03", "Random square maker", "square", "scale", makePreset<nuvBS03>,
     destroyPreset<nuvBS03>},
    {"nuvBS04", "BS04", "Random square maker", "definition", "scale", makePreset<nuvBS04>,
     destroyPreset<nuvBS04>},
    {"nuv3DM02", "3DP01", "Triangles tunnel", "speed", "explode", makePreset<nuv3DM02>,
     destroyPreset<nuv3DM02>},
    {"nuv3DM04", "3DP02", "Triangles tunnel", "speed", "explode", makePreset<nuv3DM04>,
     destroyPreset<nuv3DM04>},
    {"nuv3DM06", "3DP03", "Triangles tunnel", "speed", "explode", makePreset<nuv3DM06>,
     destroyPreset<nuv3DM06>},
    {"nuv3DM07", "3DP04", "Triangles tunnel", "speed", "explode", makePreset<nuv3DM07>,
     destroyPreset<nuv3DM07>},
    {"nuv3DM09", "3DP05", "Triangles tunnel", "speed", "explode", makePreset<nuv3DM09>,
     destroyPreset<nuv3DM09>},
    {"nuv3DM10", "3DP06", "Triangles tunnel", "speed", "explode", makePreset<nuv3DM10>,
     destroyPreset<nuv3DM10>},
    {"nuv3DM05", "3DP07", "Triangles tunnel", "speed", "scale", makePreset<nuv3DM05>,
     destroyPreset<nuv3DM05>},
    {"nuv3DM08", "3DP08", "Triangles tunnel", "speed", "explode", makePreset<nuv3DM08>,
     destroyPreset<nuv3DM08>},
    {"nuv3DM01", "3DT01", "Triangles tunnel", "speed", "explode", makePreset<nuv3DM01>,
     destroyPreset<nuv3DM01>},
    {"nuv3DM03", "3DT02", "Triangles tunnel", "speed", "explode", makePreset<nuv3DM03>,
     destroyPreset<nuv3DM03>},
    {"nuv3DM11", "3DT03", "Triangles tunnel", "speed", "explode", makePreset<nuv3DM11>,
     destroyPreset<nuv3DM11>},
    {"nuv3DM12", "3DT04", "Triangles tunnel", "speed", "explode", makePreset<nuv3DM12>,
     destroyPreset<nuv3DM12>},
    {"nuvSPHE01", "SPHE01", "Sphere vertex", "rotation", "fx zoom", makePreset<nuvSPHE01>,
     destroyPreset<nuvSPHE01>},
    {"nuvSPHE02", "SPHE02", "Sphere vertex", "rotation", "rotation X", makePreset<nuvSPHE02>,
     destroyPreset<nuvSPHE02>},
    {"nuvBLOB01", "BLOB01", "Blob system", "motor", "scale", makePreset<nuvBLOB01>, destroyPreset<nuvBLOB01>},
    {"nuvBLOB02", "BLOB02", "Blob system", "motor", "scale", makePreset<nuvBLOB02>, destroyPreset<nuvBLOB02>},
    {"nuv3DF01", "3DF01", "Triangles tunnel", "speed", "explode", makePreset<nuv3DF01>,
     destroyPreset<nuv3DF01>},
    {"nuv3DF02", "3DF02", "Triangles tunnel", "speed", "explode", makePreset<nuv3DF02>,
     destroyPreset<nuv3DF02>},
    {"nuv3DF03", "3DF03", "Triangles tunnel", "speed", "explode", makePreset<nuv3DF03>,
     destroyPreset<nuv3DF03>},
    {"nuv3DF04", "3DF04", "Triangles tunnel", "speed", "explode", makePreset<nuv3DF04>,
     destroyPreset<nuv3DF04>},
    {"nuv3DF05", "3DF05", "Triangles tunnel", "speed", "explode", makePreset<nuv3DF05>,
     destroyPreset<nuv3DF05>},
    {"nuv3DF06", "3DF06", "Triangles tunnel", "numbers", "explode", makePreset<nuv3DF06>,
     destroyPreset<nuv3DF06>},
    {"nuv3DF07", "3DF07", "Triangles tunnel", "numbers", "explode", makePreset<nuv3DF07>,
     destroyPreset<nuv3DF07>},
    {"nuv3DF08", "3DF08", "Triangles tunnel", "numbers", "explode", makePreset<nuv3DF08>,
     destroyPreset<nuv3DF08>},
    {"nuvPAT01", "PAT01", "Pattern square", "speed", "amount", makePreset<nuvPAT01>, destroyPreset<nuvPAT01>},
    {"nuvPAT02", "PAT02", "Pattern square", "speed", "amount", makePreset<nuvPAT02>, destroyPreset<nuvPAT02>},
    {"nuvPAT03", "PAT03", "Pattern square", "speed", "amount", makePreset<nuvPAT03>, destroyPreset<nuvPAT03>},
    {"nuvPAT04", "PAT04", "Pattern square", "speed", "amount", makePreset<nuvPAT04>, destroyPreset<nuvPAT04>},
    {"nuvPAT05", "PAT05", "Pattern square", "speed", "amount", makePreset<nuvPAT05>, destroyPreset<nuvPAT05>},
    {"nuvPAT06", "PAT06", "Pattern square", "speed", "amount", makePreset<nuvPAT06>, destroyPreset<nuvPAT06>},
    {"nuvPAT07", "PAT07", "Pattern square", "speed", "amount", makePreset<nuvPAT07>, destroyPreset<nuvPAT07>},
    {"nuvPAT08", "PAT08", "Pattern square", "speed", "amount", makePreset<nuvPAT08>, destroyPreset<nuvPAT08>},
    {"nuvPATT01", "PATT01", "Pattern square", "speed", "amount", makePreset<nuvPATT01>,
     destroyPreset<nuvPATT01>},
    {"nuvPATT02", "PATT02", "Pattern square", "speed", "amount", makePreset<nuvPATT02>,
     destroyPreset<nuvPATT02>},
    {"nuvPATT03", "PATT03", "Pattern square", "speed", "amount", makePreset<nuvPATT03>,
     destroyPreset<nuvPATT03>},
    {"nuvPATT04", "PATT04", "Pattern square", "speed", "amount", makePreset<nuvPATT04>,
     destroyPreset<nuvPATT04>},
    {"nuvMAS01", "MAS01", "Triangles Sphere", "amount", "speed", makePreset<nuvMAS01>,
     destroyPreset<nuvMAS01>},
    {"nuvMAS02", "MAS02", "Triangles Sphere", "amount", "speed", makePreset<nuvMAS02>,
     destroyPreset<nuvMAS02>},
    {"nuvMAS03", "MAS04", "Triangles Sphere", "amount", "speed", makePreset<nuvMAS03>,
     destroyPreset<nuvMAS03>},
    {"nuvMAS04", "MAS03", "Triangles Sphere", "amount", "explode", makePreset<nuvMAS04>,
     destroyPreset<nuvMAS04>},
    {"nuvSPI01", "SPI01", "Pattern square", "size", "z slide", makePreset<nuvSPI01>, destroyPreset<nuvSPI01>},
    {"nuvSPI02", "SPI02", "Spirale sin", "speed", "size", makePreset<nuvSPI02>, destroyPreset<nuvSPI02>},
    {"nuvSPI03", "SPI03", "Spirale sin", "speed", "decay", makePreset<nuvSPI03>, destroyPreset<nuvSPI03>},
    {"nuvSPI04", "SPI04", "Spirale sin", "speed", "decay", makePreset<nuvSPI04>, destroyPreset<nuvSPI04>},
    {"nuvSPI05", "SPI05", "Spirale sin", "speed", "decay", makePreset<nuvSPI05>, destroyPreset<nuvSPI05>},
    {"nuvSPI06", "SPI06", "Spirale sin", "speed", "decay", makePreset<nuvSPI06>, destroyPreset<nuvSPI06>},
    {"nuvSPI07", "SPI07", "Spirale sin", "speed", "decay", makePreset<nuvSPI07>, destroyPreset<nuvSPI07>},
    {"nuvSPI08", "SPI08", "Spirale sin", "speed", "decay", makePreset<nuvSPI08>, destroyPreset<nuvSPI08>},
    {"nuvRIB01", "RIB01", "Ribbons 3 bands", "amplitude", "explode", makePreset<nuvRIB01>,
     destroyPreset<nuvRIB01>},
    {"nuvRIB02", "RIB02", "Ribbons 3 bands", "amplitude", "transform", makePreset<nuvRIB02>,
     destroyPreset<nuvRIB02>},
    {"nuvRIB03", "RIB03", "Ribbons 3 bands", "explode", "rotation", makePreset<nuvRIB03>,
     destroyPreset<nuvRIB03>},
    {"nuvRIB04", "RIB04", "Ribbons 3 bands", "amplitude", "spacer", makePreset<nuvRIB04>,
     destroyPreset<nuvRIB04>},
    {"nuvRIBPT01", "RIBPT01", "Ribbons 3 bands", "amplitude", "size", makePreset<nuvRIBPT01>,
     destroyPreset<nuvRIBPT01>},
    {"nuvRIBPT02", "RIBPT02", "Cloud points", "amplitude", "flip", makePreset<nuvRIBPT02>,
     destroyPreset<nuvRIBPT02>},
    {"nuvBOX01", "BOX01", "Fuzz ribbon", "speed", "spacer", makePreset<nuvBOX01>, destroyPreset<nuvBOX01>},
    {"nuvBOX02", "BOX02", "3D sphere", "speed", "spacer", makePreset<nuvBOX02>, destroyPreset<nuvBOX02>},
    {"nuvWAV01", "WAV01", "Blob system", "wave", "spacer", makePreset<nuvWAV01>, destroyPreset<nuvWAV01>},
    {"nuvWAV02", "WAV02", "Wave system", "wave", "spacer", makePreset<nuvWAV02>, destroyPreset<nuvWAV02>},
    {"nuvWAV03", "WAV03", "Wave system", "wave", "rotation", makePreset<nuvWAV03>, destroyPreset<nuvWAV03>},
    {"nuvWAV04", "WAV04", "Wave system", "wave", "rotation", makePreset<nuvWAV04>, destroyPreset<nuvWAV04>},
    {"nuvWAV05", "WAV05", "Wave system", "attract", "rotation", makePreset<nuvWAV05>,
     destroyPreset<nuvWAV05>},
    {"nuvWAV06", "WAV06", "Wave system", "wave", "explode", makePreset<nuvWAV06>, destroyPreset<nuvWAV06>},
    {"nuvCIRC01", "CIRC01", "Circles Sphere", "amount", "speed", makePreset<nuvCIRC01>,
     destroyPreset<nuvCIRC01>},
    {"nuvCIRC02", "CIRC02", "Circles Sphere", "amount", "speed", makePreset<nuvCIRC02>,
     destroyPreset<nuvCIRC02>},
    {"nuvSOL01", "SOL01", "Solar comp", "thickness", "rotation", makePreset<nuvSOL01>,
     destroyPreset<nuvSOL01>},
    {"nuvSOL02", "SOL02", "Solar comp", "scaler", "rotation", makePreset<nuvSOL02>, destroyPreset<nuvSOL02>},
};
static_assert(std::size(kSlots) == BUILTIN_PRESET_COUNT, "the built-in table must hold exactly 90 slots");
} // namespace

const builtinSlot* builtinPresetSlots() {
    return kSlots;
}

size_t builtinSlotOf(const char* id) {
    size_t slot = 0;
    while (slot < BUILTIN_PRESET_COUNT && std::strcmp(kSlots[slot].id, id) != 0)
        ++slot;
    return slot;
}

Preset* createBuiltinPreset(size_t slot) {
    if (slot >= BUILTIN_PRESET_COUNT) return nullptr;
    const builtinSlot& row = kSlots[slot];
    return row.create ? row.create() : new nuvPlaceholder(&row);
}

void destroyBuiltinPreset(size_t slot, Preset* preset) {
    if (!preset || slot >= BUILTIN_PRESET_COUNT) return;
    const builtinSlot& row = kSlots[slot];
    if (row.create && row.destroy)
        row.destroy(preset);
    else if (!row.create)
        delete static_cast<nuvPlaceholder*>(preset);
}
