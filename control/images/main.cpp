// nuvixImages RESOURCES_DIR UPDATER_PNG: writes the control window's interface pictures into the
// bundle's Contents/Resources folder and the updater's background picture to UPDATER_PNG.
#include "interfaceSheets.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: nuvixImages RESOURCES_DIR UPDATER_PNG" << std::endl;
        return 2;
    }
    return writeInterfaceImages(argv[1], argv[2]) ? 0 : 1;
}
