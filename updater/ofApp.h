// The updater's one window: its background picture, the title and the status of the last drop;
// dropped NUVIX bundles get the executable the updater carries.
#pragma once

#include "ofBaseApp.h"
#include "ofImage.h"

#include <string>
#include <vector>

class ofApp : public ofBaseApp {
public:
    void setup() override;
    // Fits the window's height to the status lines.
    void update() override;
    void draw() override;
    void dragEvent(ofDragInfo dragInfo) override;

    ofImage picture;
    std::string appPath; // the updater's own bundle, no trailing "/"
    std::string status;
    // Paths given on the command line, handled as one drop at the end of setup.
    std::vector<std::string> launchFiles;

    // The status as drawn, wrapped to the picture's well, and the window height that shows it all.
    std::string shownStatus() const;
    int windowHeight() const;
    // The characters a line of the picture's well holds at the window's width.
    int statusColumns() const;

private:
    void drawPicture();
};
