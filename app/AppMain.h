#pragma once
#include <string>
#include <vector>

namespace app {

// Runs the app with these arguments; returns the process exit code.
int AppMain(const std::vector<std::string>& args, const std::string& exeDir);

}  // namespace app
