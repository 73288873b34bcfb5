// The options tab of the control window (tab 3): the output window's size and display, the audio
// input, the MIDI port, the frame-server switch, the OSC connection and the RAM readout, with the
// three drop-down lists of displays, audio inputs and MIDI ports.
#pragma once

#include "Global.h"
#include "PlatformBackend.h"
#include "memoryUsage.h"
#include "ofFbo.h"
#include "ofImage.h"
#include "simpleBtn.h"
#include "simpleText.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class eventsObject;

// One entry of the display list: an online display or a fixed resolution.
struct displayData {
    int width = 0;
    int height = 0;
    int x = 0; // left edge, desktop space relative to the main display's top-left (0 for a resolution)
    int y = 0; // top edge, y down (0 for a resolution)
    std::string name;
};

class tabOptions {
public:
    tabOptions();
    // Ends an open list's hold on the hub, which outlives the tab.
    ~tabOptions();
    tabOptions(const tabOptions&) = delete;
    tabOptions& operator=(const tabOptions&) = delete;

    void setup(eventsObject& hub, Global* gl);
    void init();
    void activeTab();
    void unactiveTab();
    void _update();
    void _draw();
    void _drawFbo();

    void getDisplayInfos();
    void addDisplay(int width, int height, std::string name);
    void refreshInputAudio();
    void refreshMidiPorts();
    void loadOptions();
    void saveOptions();

    // Where the tab reaches the machine; tests replace them after setup.
    std::function<std::vector<platform::ScreenInfo>()> listDisplays;
    std::function<std::vector<std::string>()> listMidiPorts;
    std::function<bool(unsigned int)> openMidiPort;
    std::function<bool(const std::string&)> openUrl;

    Global* gl = nullptr;
    eventsObject* events = nullptr;
    simpleText widthText, heightText;
    simpleText oscRemoteText, oscPort1Text, oscPort2Text;
    simpleBtn sendButton;
    memoryUsage memoryMeter;
    int displayCount = 0;
    std::vector<std::unique_ptr<displayData>> displays;
    simpleBtn inputButton;
    std::vector<std::unique_ptr<simpleBtn>> inputItems;
    bool inputOpen = false;
    simpleBtn displayButton;
    std::vector<std::unique_ptr<simpleBtn>> displayItems;
    bool displayOpen = false;
    // The platform's count of display changes the open display list was made with.
    unsigned displaysSeen = 0;
    simpleBtn midiButton;
    std::vector<std::unique_ptr<simpleBtn>> midiItems;
    bool midiOpen = false;
    ofImage backgroundImage;
    simpleBtn syphonButton;
    simpleBtn oscSetupButton;
    simpleBtn supportButton, homeButton;
    ofFbo fbo;

    static const char* const supportUrl;
    static const char* const homeUrl;
    // Text field backgrounds: as laid out, and while the field's text was refused.
    static constexpr int fieldColor = 0x333333;
    static constexpr int refusedFieldColor = 0x6A2A2A;

private:
    // A refusal the status line says, with the field whose text it refused marked until that text
    // changes; a newer refusal of the same kind, or the same action succeeding, replaces it.
    struct refusal {
        std::string line; // "" while nothing is refused
        simpleText* field = nullptr;
        std::string fieldText;
        int order = 0; // newer refusals have higher numbers
    };

public:
    // What the tab refuses, newest first, for the control window's status line.
    void refusals(std::vector<statusNotice>& out) const;

private:
    // Prints the refusal's line and keeps it for the status line, marking the field it refused.
    void refuse(refusal& r, const std::string& line, simpleText* field);
    // The same without the line, said already where the refusal was made.
    void keep(refusal& r, const std::string& line, simpleText* field);
    void followOutputRefusal();
    int outputRefusalsSeen = 0;
    void withdraw(refusal& r);
    void sayFullFields();
    std::map<const simpleText*, int> fullKeysSeen;
    refusal sizeRefusal, oscRefusal, fullRefusal;
    int refusalCount = 0;

    std::string serverName() const;
    std::string shownServer; // the frame server's name as the static part last drew it

    void chooseDisplay(size_t i);
    void chooseInput(size_t i);
    void chooseMidiPort(size_t j);
    void applyCustomSize();
    void applyOsc();
    // The OSC settings in force (Global's) into the three fields.
    void showOscSettings();
    void openLink(const std::string& url);
    // One frame of a list: a press on its button opens it, rebuilt, or closes it again; a pressed
    // entry is chosen and closes it. While open the list holds the pointer (the hub's hold), so a
    // press on it reaches nothing under it, and the pointer leaving it closes it at once.
    void stepList(simpleBtn& button, std::vector<std::unique_ptr<simpleBtn>>& items, bool& open,
                  void (tabOptions::*rebuild)(), void (tabOptions::*choose)(size_t));
    void closeList(std::vector<std::unique_ptr<simpleBtn>>& items, bool& open);
    // The size fields follow the output window: when its size differs from the one they last
    // showed (whatever resized it), they show the new one, and a display caption that names another
    // size gives way to "Custom Resolution".
    void showOutputSize();
    int shownWidth = -1, shownHeight = -1;
    simpleBtn& addEntry(std::vector<std::unique_ptr<simpleBtn>>& items, const simpleBtn& under,
                        const std::string& caption);
    static void clearList(std::vector<std::unique_ptr<simpleBtn>>& items);
};
