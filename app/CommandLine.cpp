/*
 * Turns the argument list into options and supplies the usage text and the default data folder.
 * ParseCommandLine walks the arguments once from left to right, and the count and size helpers
 * check numbers before they reach the options. The first bad argument ends the walk with ok false
 * and a message, so a caller must test ok before it uses the options. When an option is repeated,
 * the later value wins.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>

namespace app {

namespace {
// The whole text must be digits that fit in 64 bits; from_chars takes no sign or leading space
// here. For "12a" it stops at the a and the end check refuses the text, though out already holds
// 12.
bool ParseCount(const std::string& text, uint64_t& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// "WIDTHxHEIGHT", each side 1 to 8192 pixels.
bool ParseSize(const std::string& text, int& width, int& height) {
    // "1920x1080" splits at index 4 into 1920 and 1080; "1x2x3" fails because the rest, "2x3", is
    // not a number. Both sides are written together or not at all.
    size_t x = text.find('x');
    uint64_t w = 0, h = 0;
    if (x == std::string::npos || !ParseCount(text.substr(0, x), w) || !ParseCount(text.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > 8192 || h > 8192) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
}  // namespace

std::string UsageText() {
    return "usage: kestrel_game [options]\n"
           "  --headless          run without a window (also when there is no display)\n"
           "  --data DIR          persistent data folder (default: " +
           DefaultDataDir() +
           ")\n"
           "  --frames N          stop after N frames\n"
           "  --platform NAME     run-time platform: Android (default), IPhonePlayer, LinuxPlayer, ...\n"
           "  --screenshot FILE   save a picture of the last frame\n"
           "  --walkthrough FILE  replay a walkthrough\n"
           "  --size WxH          the screen's size in pixels (default: the largest 16:9 window on the display)\n"
           "  --fullscreen        fill the display (F11 or Alt+Enter switch in the window)\n"
           "  --help              show this text\n";
}

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset. With neither variable, the folder is
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kestrel-escape";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kestrel-escape";
    return "kestrel-escape-data";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    auto fail = [&](std::string message) {
        r.ok = false;
        r.error = std::move(message);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it again as an
        // option. One that begins with "--" counts as missing: "--data --headless" fails instead
        // of naming a folder.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            r.options.headless = true;
        } else if (a == "--help" || a == "-h") {
            r.options.help = true;
        } else if (a == "--data") {
            if (!value(v) || v.empty()) return fail("--data needs a folder");
            r.options.dataDir = v;
        } else if (a == "--frames") {
            uint64_t n = 0;
            if (!value(v)) return fail("--frames needs a number of frames");
            if (!ParseCount(v, n)) return fail("--frames: not a whole number: " + v);
            // Zero is stored as a present value, which AppMain tells apart from no --frames at
            // all.
            r.options.frames = n;
        } else if (a == "--platform") {
            if (!value(v)) return fail("--platform needs a name");
            if (!engine::ParsePlatform(v, r.options.platform)) return fail("--platform: unknown platform: " + v);
        } else if (a == "--screenshot") {
            if (!value(v)) return fail("--screenshot needs a file");
            r.options.screenshot = v;
        } else if (a == "--walkthrough") {
            if (!value(v)) return fail("--walkthrough needs a file");
            r.options.walkthrough = v;
        } else if (a == "--size") {
            if (!value(v)) return fail("--size needs a size such as 1920x1080");
            if (!ParseSize(v, r.options.width, r.options.height))
                return fail("--size: not a size of 1 to 8192 pixels a side, such as 1920x1080: " + v);
        } else if (a == "--fullscreen") {
            r.options.fullscreen = true;
        } else {
            return fail("unknown option: " + a);
        }
    }
    return r;
}

}  // namespace app
