/*
 * Pins the local time zone first, then runs the app with the executable's folder, or "." when that
 * cannot be resolved.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppMain.h"
#include "engine/core/Application.h"

int main(int argc, char** argv) {
    engine::Application::PinLocalTimeZone();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    return app::AppMain(args, ec ? std::string(".") : exe.parent_path().string());
}
