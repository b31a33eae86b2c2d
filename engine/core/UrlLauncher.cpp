#include "engine/core/UrlLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "engine/core/Debug.h"

extern char** environ;

namespace engine {

bool UrlLauncher::Acceptable(const std::string& url) {
    if (url.rfind("https://", 0) != 0 || url.size() <= 8) return false;
    // No control characters or spaces: what reaches the browser is one plain address.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool UrlLauncher::Open(const std::string& url) {
    if (!Acceptable(url)) {
        Debug::LogWarning("refused to open the link [" + url + "]");
        return false;
    }
    std::string program = kProgram;
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, kProgram, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Debug::LogWarning(std::string("could not start ") + kProgram + " for a link");
        return false;
    }
    // Reaped off the main thread; xdg-open hands the link on and exits.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace engine
