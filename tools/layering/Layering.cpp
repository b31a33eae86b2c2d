/*
 * Finds includes that point from a lower source layer to a higher one. ReadAllowList turns the
 * text list into Allowance entries, and Check scans the files under the layer folders, compares
 * the position of each quoted include with that of its file, and uses the entries to excuse upward
 * ones. It also tracks which entries were needed, so unused ones come back as problems in the same
 * list.
 */
#include "tools/layering/Layering.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>

namespace fs = std::filesystem;

namespace layering {

namespace {

// The order is the rule: a layer's index is its rank, and a file may include equal or lower ranks.
// Moving a name changes what is allowed.
const std::vector<std::string>& Layers() {
    static const std::vector<std::string> layers = {"engine", "platform", "foundation", "services",
                                                    "game",   "devtools", "app"};
    return layers;
}

// Takes the text before the first slash, or the whole path when there is none. A folder that is
// not a layer gives -1.
int LayerOf(const std::string& path) {
    std::string top = path.substr(0, path.find('/'));
    const auto& layers = Layers();
    auto it = std::find(layers.begin(), layers.end(), top);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

bool Matches(const std::string& pattern, const std::string& path) {
    // Searching backwards from position 0 tests the prefix only, so "engine/" matches
    // "engine/core/Player.h". Without the slash, "engine" would match just that exact text.
    if (!pattern.empty() && pattern.back() == '/') return path.rfind(pattern, 0) == 0;
    return pattern == path;
}

std::string Trim(const std::string& text) {
    // Stripping '\r' lets a list with Windows line endings parse the same way.
    size_t from = text.find_first_not_of(" \t\r");
    if (from == std::string::npos) return {};
    return text.substr(from, text.find_last_not_of(" \t\r") - from + 1);
}

}  // namespace

// Entries are added to out without clearing it, and those read before a bad line stay there when
// this returns false.
bool ReadAllowList(const fs::path& file, std::vector<Allowance>& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string text = Trim(line);
        if (text.empty() || text[0] == '#') continue;
        size_t arrow = text.find("->");
        size_t hash = text.find('#');
        // The first '#' must come after the arrow, since it marks where the reason starts.
        if (arrow == std::string::npos || hash == std::string::npos || hash < arrow) {
            error = file.string() + ":" + std::to_string(number) + ": expected 'from -> to  # why'";
            return false;
        }
        // In "a -> b # c" the arrow is at 2 and the hash at 7. The target is then the 3 characters
        // from 4, " b ", which trims to "b".
        Allowance a{Trim(text.substr(0, arrow)), Trim(text.substr(arrow + 2, hash - arrow - 2)),
                    Trim(text.substr(hash + 1))};
        if (a.from.empty() || a.to.empty() || a.why.empty()) {
            error = file.string() + ":" + std::to_string(number) + ": an allowance needs a file, an include and why";
            return false;
        }
        out.push_back(std::move(a));
    }
    return true;
}

std::vector<std::string> Check(const fs::path& root, const std::vector<Allowance>& allowed) {
    // Matches quoted includes only, with optional spaces around the '#'. It is anchored to the
    // line start, so a directive behind // is not counted.
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> problems;
    std::vector<bool> used(allowed.size(), false);
    std::vector<fs::path> files;
    for (const auto& layer : Layers()) {
        fs::path dir = root / layer;
        // A layer folder may be absent, which lets the check run on a partial tree.
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            auto ext = entry.path().extension();
            if (ext == ".h" || ext == ".cpp") files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order, so sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // Include paths start at the root and use forward slashes, so the file's path is put in
        // the same form before comparing.
        std::string from = fs::relative(file, root).generic_string();
        int fromLayer = LayerOf(from);
        std::ifstream in(file);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            std::string to = m[1].str();
            int toLayer = LayerOf(to);
            // A header outside the layers, or one named without its folder, has rank -1 and is
            // ignored.
            if (toLayer < 0 || toLayer <= fromLayer) continue;
            bool ok = false;
            // The loop goes on after a match so that overlapping entries, such as a folder and a
            // file inside it, are all marked as used.
            for (size_t i = 0; i < allowed.size(); ++i)
                if (Matches(allowed[i].from, from) && Matches(allowed[i].to, to)) {
                    ok = true;
                    used[i] = true;
                }
            if (!ok)
                problems.push_back(from + ":" + std::to_string(number) + ": includes " + to + " (" +
                                   Layers()[fromLayer] + " may not include " + Layers()[toLayer] + ")");
        }
    }
    // An entry that covers only same-layer or downward includes is also unused, because those
    // never reach the matching loop.
    for (size_t i = 0; i < allowed.size(); ++i)
        if (!used[i]) problems.push_back("allowance no longer needed: " + allowed[i].from + " -> " + allowed[i].to);
    return problems;
}

}  // namespace layering
