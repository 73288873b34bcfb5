// The control window's application: owns the input hub, the OSC remote control, the tab bar, the
// three tabs and the save and clone buttons; turns the window's input into the hub's events, runs
// the remote's drain and answer around the tabs, switches the shown tab, polls MIDI learn, shows
// the start-up splash and the status line and queues dropped preset files.
#pragma once

#include "FileJob.h"
#include "eventsObject.h"
#include "nuvixWindowApp.h"
#include "ofImage.h"
#include "oscControl.h"
#include "simpleBtn.h"
#include "statusLine.h"
#include "tabControl.h"
#include "tabOptions.h"
#include "tabPreset.h"
#include "topMenu.h"

#include <memory>
#include <string>

class Global;

class adminApp : public nuvixWindowApp {
public:
    explicit adminApp(Global* g);
    ~adminApp() override;
    adminApp(const adminApp&) = delete;
    adminApp& operator=(const adminApp&) = delete;

    void setup() override;
    void update() override;
    void draw() override;
    void keyPressed(int key) override;
    void keyReleased(int key) override {}
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    void mouseReleased(int x, int y, int button) override;
    using nuvixWindowApp::mouseReleased;
    void mouseScrolled(float dx, float dy) override;
    void dragEvent(ofDragInfo info) override;

    // True for the paths the preset table imports: a file name ending in ".frag" or ".qtz"
    // (presetFileKindOf).
    static bool isPresetFile(const std::string& path);

    // The control window's layout: everything is drawn and clicked in these coordinates, which its
    // view fits into whatever size the window has.
    static constexpr int layoutWidth = 760, layoutHeight = 560;

    Global* gl = nullptr;
    eventsObject inputHub;
    // The OSC remote control: its controller's values reach Global before the tabs show them.
    oscControl remote;
    int activeTab = 0; // 0 none yet, 1 control, 2 preset, 3 options
    ofImage logo;
    // Held by pointer so that set-up can rebuild each as a fresh default.
    std::unique_ptr<topMenu> tabBar;
    std::unique_ptr<tabControl> controlTab;
    std::unique_ptr<tabPreset> presetTab;
    std::unique_ptr<tabOptions> optionsTab;
    simpleBtn saveButton;
    simpleBtn cloneButton;
    // Said on every tab: the options tab's refusals, the save's or clone's notice, and Global's
    // notices.
    statusLine status;
    // What the save or clone button's file work says: under way, done (for fileNoticeSeconds), why
    // a clone failed (until the next one succeeds), or a press refused while one is under way. A
    // failed save is said by the settings file's own notice.
    statusNotice fileNotice;
    static constexpr float fileNoticeSeconds = 6;
    // Whether a save or clone is under way, its file work on a thread of its own.
    bool fileWorkUnderWay() const { return fileJob.busy(); }
    // Waits up to seconds for that file work to end (its outcome taken by the next update).
    bool waitForFileWork(double seconds) { return fileJob.waitFor(seconds); }

protected:
    enum class tabOp { setup, init, show, hide, update, draw };
    // Every call the application makes on a tab (1 control, 2 preset, 3 options) for its
    // life cycle goes through here, so the order can be followed in one place.
    virtual void onTab(int tab, tabOp op);

private:
    void showTab(int tab);
    // The save button: the tabs write their sections into the document on the frame thread, and a
    // copy of it is written to presets.xml on the file-work thread (settingsDocument::save).
    void save();
    // The clone button: the bundle copied beside itself (platform::cloneBundle) on the file-work
    // thread.
    void clone();
    // A press while a save or clone is under way is refused, said with what is under way; false
    // then.
    bool fileWorkFree(const std::string& pressed);
    // Takes the end of the file work: its outcome for the status line and the settings file's state.
    void finishFileWork();
    bool buttonsEnabled = false;
    struct fileWorkEnd; // what the file work gives back
    std::shared_ptr<fileWorkEnd> fileWorkResult;
    float fileNoticeUntil = 0;
    // Last: file work still running when the window goes is waited for a moment, then left behind.
    platform::FileJob fileJob;
};
