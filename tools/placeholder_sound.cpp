/*
 * Runs SoundTool as a program; argv + 1 leaves out the program name.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/placeholder/SoundTool.h"

int main(int argc, char** argv) {
    return placeholder::SoundTool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
