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
    void draw() override;
    void dragEvent(ofDragInfo dragInfo) override;

    ofImage picture;
    std::string appPath; // the updater's own bundle, no trailing "/"
    std::string status;
    // Paths given on the command line, handled as one drop at the end of setup.
    std::vector<std::string> launchFiles;
};
