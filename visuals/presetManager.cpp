// The preset table: builds the built-in slots from the one built-in list, finds the external
// presets in "presets/", initialises and indexes every preset into Global, switches presets and
// imports dropped files (checked and copied to a temporary file renamed into place on a thread of
// their own, then given their slots on the frame thread), saying what a drop did not take once for
// the drop. Leans on the framework's directory listing, std::filesystem and platform's file copy
// and file-work thread.
#include "presetManager.h"

#include "BundleCopy.h"
#include "Global.h"
#include "builtinPresets.h"
#include "externalPreset.h"
#include "nuvCustom.h"
#include "nuvQtz.h"
#include "ofFileUtils.h"
#include "ofUtils.h"
#include "presetFiles.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {
enum Kind { KIND_NONE = 0, KIND_SHADER = 1, KIND_QUARTZ = 2 };

std::string dropLast(const std::string& s, size_t n) {
    return s.size() > n ? s.substr(0, s.size() - n) : std::string();
}

// Copies from onto to through a hidden temporary file in the target folder and a rename, so the
// target is never seen half-written; copying a file onto itself does nothing.
bool copyIntoPlace(const fs::path& from, const fs::path& to, std::string& error) {
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) return true;
    // Appended piece by piece: GCC 12 warns (-Wrestrict) on a literal added before a temporary
    // string once operator+ is inlined at -O3.
    std::string name = ".";
    name += to.filename().string();
    name += ".tmp";
    name += std::to_string(getpid());
    name += '-';
    name += std::to_string(counter++);
    const fs::path tmp = to.parent_path() / name;
    // Our own copy, not the library's: that one fails on a mode the file system cannot keep (FAT).
    fs::remove(tmp, ec);
    int failure = 0;
    platform::copyNewFile(from.string(), tmp.string(), &failure);
    if (failure) {
        error = std::strerror(failure);
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, to, ec);
    if (ec) {
        error = ec.message();
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return false;
    }
    return true;
}
} // namespace

presetManager::presetManager() {
    for (size_t i = 0; i < BUILTIN_PRESET_COUNT; ++i) {
        slots[i] = createBuiltinPreset(i);
        slots[i]->setChains(ownChains);
    }
    current = slots[0];
}

void presetManager::presetsIndexer() {
    gl->presetCount = static_cast<int>(BUILTIN_PRESET_COUNT);
    loadExternalPresets();
    framesSinceSwitch = 200;
    for (int i = 0; i < gl->presetCount; ++i) {
        Preset* p = slots[i];
        p->setGl(gl);
        p->init();
        std::cout << "Preset init ok : " << ofPrintable(p->name) << std::endl;
        gl->presetNames.push_back(p->name);
        gl->presetImages.push_back(p->image);
        gl->presetTitles.push_back(p->title);
    }
    gl->presetsIndexed = true;
}

void presetManager::loadExternalPresets() {
    const std::string folder = gl->basePath + "presets";
    ofDirectory probe(folder);
    if (!probe.exists()) {
        std::cout << "Folder Preset doesn't found" << std::endl;
        return;
    }
    gl->presetsPath = folder;

    // Read once, so an unreadable folder is said rather than listed as empty.
    std::error_code ec;
    fs::directory_iterator probeListing(folder, ec);
    if (ec) {
        std::cout << "Presets folder " << ofPrintable(folder) << " cannot be read (" << ec.message()
                  << "): no preset of it loaded" << std::endl;
        return;
    }
    ofDirectory dir(folder);
    dir.listDir();

    // Quartz compositions first, then shaders; a preset keeps its file's real name so that a file
    // named in another case ("X.QTZ") is also opened on a case-sensitive file system. The names
    // taken are those a drop takes (presetFileKindOf). The files left without a slot are said in
    // one line with their count, as a drop says them.
    int beyondTable = 0;
    std::string firstBeyond;
    for (presetFileKind kind : {presetFileKind::quartz, presetFileKind::shader}) {
        for (size_t i = 0; i < dir.size(); ++i) {
            const std::string file = dir.getName(i);
            if (presetFileKindOf(file) != kind) continue;
            const std::string problem = externalFileProblem(dir.getPath(i));
            if (!problem.empty()) {
                std::cout << "Skip preset " << ofPrintable(file) << " : " << problem << std::endl;
                continue;
            }
            if (gl->presetCount >= MAX_PRESETS) {
                if (beyondTable++ == 0) firstBeyond = ofPrintable(file);
                continue;
            }
            Preset* p = kind == presetFileKind::quartz
                            ? static_cast<Preset*>(new nuvQtz(dropLast(file, 4), file))
                            : static_cast<Preset*>(new nuvCustom(dropLast(file, 5), file));
            slots[gl->presetCount] = p;
            gl->presetCount += 1;
        }
    }
    if (beyondTable == 1)
        std::cout << "Preset not loaded, all " << MAX_PRESETS << " slots taken : " << firstBeyond
                  << std::endl;
    else if (beyondTable > 1)
        std::cout << "Presets not loaded, all " << MAX_PRESETS << " slots taken : " << beyondTable
                  << " files of presets/ (the first " << firstBeyond << ")" << std::endl;
}

// What a drop's file work needs of the table, taken on the frame thread: the bundle's folder and the
// names, titles and count of the presets, kept up to date as the drop's files are copied.
struct presetManager::importPlan {
    std::string basePath;
    std::vector<std::string> names, titles;
    int count = 0;
};

// The file work of one dropped file, off the frame thread: checked, copied into "presets/", and
// what the frame thread then does with it.
struct presetManager::preparedImport {
    importResult result;
    std::string printed;  // the lines the import prints, in order
    bool addSlot = false; // copied, and new: the frame thread gives it a slot
    int kind = KIND_NONE;
    std::string name, file;
};

presetManager::importPlan presetManager::planImport() const {
    importPlan plan;
    plan.basePath = gl->basePath;
    plan.count = gl->presetCount;
    for (int i = 0; i < gl->presetCount && i < static_cast<int>(gl->presetNames.size()); ++i) {
        plan.names.push_back(gl->presetNames[i]);
        plan.titles.push_back(i < static_cast<int>(gl->presetTitles.size()) ? gl->presetTitles[i] : "");
    }
    return plan;
}

presetManager::preparedImport presetManager::prepareImport(const std::string& path, importPlan& plan) {
    preparedImport r;
    const presetFileKind found = presetFileKindOf(path);
    const int kind = found == presetFileKind::shader   ? KIND_SHADER
                     : found == presetFileKind::quartz ? KIND_QUARTZ
                                                       : KIND_NONE;
    r.printed = "Add External Preset " + std::to_string(kind) + "\n";
    // Printed, and kept for the window, there in a shorter form when it has one.
    const auto refuse = [&r](const std::string& line, const std::string& shorter = "") {
        r.printed += line + "\n";
        r.result = importResult{importOutcome::refused, shorter.empty() ? line : shorter};
        return r;
    };
    if (kind == KIND_NONE) return refuse("Import refused, not a .frag or .qtz file : " + ofPrintable(path));
    const std::string problem = externalFileProblem(path);
    if (!problem.empty()) return refuse("Import refused, " + problem + " : " + ofPrintable(path));
    const std::string file = fs::path(path).filename().string();
    const std::string name = dropLast(file, kind == KIND_SHADER ? 5 : 4);
    if (name.empty()) return refuse("Import refused, no preset name in : " + ofPrintable(path));
    const std::string title = kind == KIND_SHADER ? "Shader preset" : "Quartz preset";
    const fs::path target = fs::path(plan.basePath + "presets") / file;

    bool exists = false;
    for (size_t i = 0; i < plan.names.size(); ++i)
        if (plan.names[i] == name && plan.titles[i] == title) exists = true;

    std::string error;
    // The window names the file and the folder it could not go into, which fit on its line.
    const auto copyRefused = [&] {
        return refuse("Import failed, cannot copy " + ofPrintable(path) + " to " +
                          ofPrintable(target.string()) + " : " + error,
                      "Import failed, cannot copy " + ofPrintable(file) + " into " +
                          ofPrintable(target.parent_path().string()) + " : " + error);
    };
    if (exists) {
        r.printed += "Preset allready exist > update\n";
        if (!copyIntoPlace(path, target, error)) return copyRefused();
        return r;
    }
    if (plan.count >= MAX_PRESETS) {
        r.result = {importOutcome::tableFull, ofPrintable(file)};
        return r;
    }
    if (!copyIntoPlace(path, target, error)) return copyRefused();
    r.addSlot = true;
    r.kind = kind;
    r.name = name;
    r.file = file;
    plan.names.push_back(name);
    plan.titles.push_back(title);
    plan.count += 1;
    return r;
}

presetManager::importResult presetManager::takeImport(const preparedImport& prepared) {
    std::cout << prepared.printed << std::flush;
    if (!prepared.addSlot) return prepared.result;
    // A slot the table no longer has (nothing but a drop adds one, and drops go one at a time).
    if (gl->presetCount >= MAX_PRESETS) return {importOutcome::tableFull, ofPrintable(prepared.file)};
    const int kind = prepared.kind;
    const std::string& name = prepared.name;
    const std::string& file = prepared.file;
    Preset* p = kind == KIND_SHADER ? static_cast<Preset*>(new nuvCustom(name, file))
                                    : static_cast<Preset*>(new nuvQtz(name, file));
    slots[gl->presetCount] = p;
    p->setGl(gl);
    p->init();
    std::cout << "Preset init ok : " << ofPrintable(name) << std::endl;
    gl->presetNames.push_back(p->name);
    gl->presetImages.push_back(p->image);
    gl->presetTitles.push_back(p->title);
    gl->presetCount += 1;
    return {importOutcome::taken, ""};
}

presetManager::importResult presetManager::addExternalPreset(std::string path) {
    importPlan plan = planImport();
    return takeImport(prepareImport(path, plan));
}

void presetManager::importDropped(const std::vector<std::string>& paths) {
    importPlan plan = planImport();
    std::vector<preparedImport> prepared;
    for (const std::string& path : paths)
        prepared.push_back(prepareImport(path, plan));
    takeImports(prepared);
}

bool presetManager::startImport(const std::vector<std::string>& paths) {
    if (importJob.busy()) return false;
    auto plan = std::make_shared<importPlan>(planImport());
    auto prepared = std::make_shared<std::vector<preparedImport>>();
    importResults = prepared;
    return importJob.start([plan, prepared, paths] {
        for (const std::string& path : paths)
            prepared->push_back(prepareImport(path, *plan));
    });
}

bool presetManager::finishImport() {
    if (!importJob.takeEnd()) return false;
    const auto prepared = std::move(importResults);
    takeImports(*prepared);
    return true;
}

void presetManager::takeImports(const std::vector<preparedImport>& prepared) {
    int refused = 0, beyondTable = 0;
    std::string firstRefusal, firstBeyond;
    for (const preparedImport& one : prepared) {
        const importResult r = takeImport(one);
        if (r.outcome == importOutcome::refused && refused++ == 0) firstRefusal = r.line;
        if (r.outcome == importOutcome::tableFull && beyondTable++ == 0) firstBeyond = r.line;
    }
    std::string said;
    if (beyondTable > 0) {
        // One line for the drop, however many files the table had no slot for.
        said = "Limit !!! " +
               (beyondTable == 1
                    ? firstBeyond
                    : std::to_string(beyondTable) + " dropped files (the first " + firstBeyond + ")") +
               " not imported: all " + std::to_string(MAX_PRESETS) + " preset slots are taken";
        std::cout << said << std::endl;
    }
    if (refused > 0) {
        if (!said.empty()) said += "; ";
        said += firstRefusal;
        if (refused > 1)
            said += " (and " + std::to_string(refused - 1) + (refused == 2 ? " more file" : " more files") +
                    " not imported)";
    }
    gl->importNotice = said.empty() ? statusNotice{} : statusNotice{noticeKind::importFailed, said};
}

void presetManager::switchPreset(int index) {
    std::cout << "Change Preset  : " << index << std::endl;
    if (index < 0 || index >= gl->presetCount || !slots[index]) {
        std::cout << "No preset in slot " << index << std::endl;
        framesSinceSwitch = 0; // ask again only after the usual pause, not every frame
        return;
    }
    if (gl->presetUnusable(index)) {
        gl->refusePreset(index);
        gl->presetIndex = currentIndex >= 0 ? currentIndex : 0;
        return;
    }
    current->kill();
    Preset* next = slots[index];
    next->active();
    next->init();
    current = next;
    previousIndex = currentIndex;
    currentIndex = index;
    gl->setPresetMod(1);
    framesSinceSwitch = 0;
}

bool presetManager::isUserPreset(int index) const {
    return index >= static_cast<int>(BUILTIN_PRESET_COUNT) && index < MAX_PRESETS && slots[index] != nullptr;
}

bool presetManager::frameDrawn(double seconds) {
    if (!(seconds > kSlowFrameSeconds) || !isUserPreset(currentIndex) || gl->presetUnusable(currentIndex))
        return false;
    const bool canGoBack = previousIndex >= 0 && previousIndex < gl->presetCount && slots[previousIndex] &&
                           previousIndex != currentIndex && !gl->presetUnusable(previousIndex);
    const int back = canGoBack ? previousIndex : 0;
    std::ostringstream took;
    took << std::fixed << std::setprecision(1) << seconds;
    const std::string name = ofPrintable(current->name);
    std::cout << "Preset " << name << " took " << took.str() << " s for one frame (more than "
              << kSlowFrameSeconds << " s): back to " << ofPrintable(slots[back]->name)
              << ", and not used again in this run" << std::endl;
    if (gl->presetRefusals.size() <= static_cast<size_t>(currentIndex))
        gl->presetRefusals.resize(static_cast<size_t>(currentIndex) + 1);
    gl->presetRefusals[static_cast<size_t>(currentIndex)] =
        "Preset " + name + " is not used again in this run: one frame of it took " + took.str() + " s";
    gl->presetIndex = back;
    leaveTo = back;
    return true;
}

bool presetManager::leaveSlowPreset() {
    if (leaveTo < 0) return false;
    const int to = leaveTo;
    leaveTo = -1;
    switchPreset(to);
    return true;
}
