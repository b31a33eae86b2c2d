/*
 * Passes the command-line arguments to ArtTool and exits with its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/placeholder/ArtTool.h"

int main(int argc, char** argv) {
    return placeholder::ArtTool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
