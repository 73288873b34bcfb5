// The preset table: 200 slots (the 90 built-ins in fixed slots, then the external shader and
// composition presets in load order), the current preset, switching and the import of dropped files.
#pragma once

#include "FileJob.h"
#include "Preset.h"
#include "presetChain.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class Global;

class presetManager {
public:
    static constexpr int MAX_PRESETS = 200;

    // Builds the 90 built-in presets into slots 0 to 89 and hands them ownChains, which their own
    // chains join; calls no other preset operation.
    presetManager();
    // The table is never torn down in the program; presets are never deleted.
    presetManager(const presetManager&) = delete;
    presetManager& operator=(const presetManager&) = delete;

    // Once, after gl is set: loads the external presets, initialises every preset in slot order
    // and publishes the lists, the count and the indexed flag in Global.
    void presetsIndexer();
    // Finds the ".qtz" files of basePath + "presets", then its ".frag" files, into free slots.
    void loadExternalPresets();
    // What the import of one file came to, and why when it was not taken, for the window: the line
    // printed, or for a failed copy a shorter form of it; for a full table the file's name alone,
    // as the drop says it once for all its files.
    enum class importOutcome { taken, refused, tableFull };
    struct importResult {
        importOutcome outcome = importOutcome::taken;
        std::string line;
    };
    // Imports one dropped file (full path): copied into "presets/" and, when new, given a slot; a
    // refusal or failed copy prints its line.
    importResult addExternalPreset(std::string path);
    // Imports the files of one drop in order. The files the full table had no slot for are said in
    // one line with their count ("Limit !!! 890 dropped files (the first x.frag) not imported: all
    // 200 preset slots are taken"); that line and the first refusal (with the count of the others)
    // become Global::importNotice, which is emptied by a drop that took every file.
    void importDropped(const std::vector<std::string>& paths);
    // The same import with its file work (the checks and the copies, which may wait on a slow or
    // stalled disk) on a thread of its own, so the frames go on: started here, and finished by
    // finishImport on the frame thread, which gives the copied files their slots and says the
    // outcome. False, with nothing started, while an import is under way: the drop then waits.
    bool startImport(const std::vector<std::string>& paths);
    // Once the import's file work has ended: its slots, lines and notice; whether it did so now.
    bool finishImport();
    // An import started and not yet finished.
    bool importing() const { return importJob.busy(); }
    // Waits up to seconds for the import's file work to end (finishImport still to be called).
    bool waitForImport(double seconds) { return importJob.waitFor(seconds); }
    // Kills the current preset, activates and initialises slot index and sets the mod back to 1.
    // A slot marked unusable is refused with its line and the selection goes back to the current one.
    void switchPreset(int index);

    // A user preset (a shader or composition file) whose frame takes longer than this is left.
    static constexpr double kSlowFrameSeconds = 1.0;
    // Whether slot index holds a user preset: the slots after the built-ins.
    bool isUserPreset(int index) const;
    // Takes the time of one frame of the current preset at the output's size, its GPU work
    // included: a frame drawn, or one found before it is drawn. A user preset over
    // kSlowFrameSeconds is marked unusable for the run with a line, and the selection goes back to
    // the preset before it (slot 0 when there is none to go back to); true when it is left so.
    bool frameDrawn(double seconds);
    // Switches to the preset frameDrawn went back to, at once rather than after the usual pause;
    // true when it did.
    bool leaveSlowPreset();

    // The presets' own chains, sized to the output window together; declared first, so that it
    // outlives the presets that joined it.
    presets::chainRegistry ownChains;
    Global* gl = nullptr;
    int currentIndex = -1;
    int previousIndex = -1; // the slot current was switched from
    int leaveTo = -1;       // where a slow preset is left for at the next update
    int framesSinceSwitch = 0;
    std::array<Preset*, MAX_PRESETS> slots{};
    Preset* current = nullptr;
    // The output effect chain the owner draws the current preset through; owned and set up by
    // the owner (the output application), which keeps it alive as long as the table.
    fx::PostProcessing* post = nullptr;

private:
    struct importPlan;
    struct preparedImport;
    importPlan planImport() const;
    // The file work of one dropped file; touches nothing but plan and the files (any thread).
    static preparedImport prepareImport(const std::string& path, importPlan& plan);
    // The frame thread's part: the lines, and the slot of a file copied as new.
    importResult takeImport(const preparedImport& prepared);
    void takeImports(const std::vector<preparedImport>& prepared);
    std::shared_ptr<std::vector<preparedImport>> importResults;
    // Last: a drop's file work still running when the table goes is waited for a moment, then
    // left behind with what it holds.
    platform::FileJob importJob;
};
