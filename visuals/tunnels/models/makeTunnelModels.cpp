// Writes the model tunnels' 3DS files into the folder given as the only argument.
#include "tunnelModels.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: makeTunnelModels <folder>" << std::endl;
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    if (!writeTunnelModels(argv[1])) {
        std::cerr << "makeTunnelModels: could not write the models into " << argv[1] << std::endl;
        return 1;
    }
    return 0;
}
