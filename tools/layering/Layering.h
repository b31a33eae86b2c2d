#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace layering {

// One allowed upward include: a file (or a folder ending in '/') may include a file (or folder).
struct Allowance {
    std::string from;
    std::string to;
    std::string why;
};

// Reads "from -> to  # why" lines; blank lines and lines starting with '#' are skipped.
// A line without a reason is an error: every exception says why it exists.
bool ReadAllowList(const std::filesystem::path& file, std::vector<Allowance>& out, std::string& error);

// The layers from the bottom: engine, platform, foundation, services, game, devtools, app. A source
// file may include its own layer and those below; anything else must be on the allow-list. Returns
// one line per upward include ("path:line: includes X (layer may not include layer)"), and one per
// allowance that no longer matches anything (so the list stays the real exceptions).
std::vector<std::string> Check(const std::filesystem::path& root, const std::vector<Allowance>& allowed);

}  // namespace layering
