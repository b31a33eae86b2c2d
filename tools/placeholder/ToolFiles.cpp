/*
 * Gives command-line tools their file access, option parsing and batch dispatch. ParseOptions
 * yields key and value pairs, CommonOptions::Take picks out the ones it knows, and RunBatch then
 * decides whether a batch callback runs. Failures of reading, writing and parsing come back as
 * false with a message in error.
 */
#include "tools/placeholder/ToolFiles.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace placeholder {

bool ToolFiles::Write(const std::string& path, const std::string& bytes, std::string& error) {
    // Writing beside the target and renaming afterwards means a failed write leaves an existing
    // file at path as it was.
    const std::string temp = path + ".tmp";
    {
        // The inner block closes this stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out so that a full disk shows in the test below, which also
        // catches a failed open.
        out.flush();
        if (!out) {
            error = "cannot write " + temp;
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path;
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool ToolFiles::Read(const std::string& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream s;
    // An empty file sets the fail state on s, but the result is still an empty string and counts
    // as success.
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Without dots or slashes a name cannot leave its folder: "../x" is refused. The caller adds the
// extension.
bool ToolFiles::IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool ToolFiles::ParseOptions(const std::vector<std::string>& args,
                             std::vector<std::pair<std::string, std::string>>& out, std::string& error) {
    // Arguments go in pairs, and a value is taken as it stands even if it starts with "--".
    // Repeated options are all kept, in order.
    for (size_t i = 0; i < args.size(); i += 2) {
        if (args[i].rfind("--", 0) != 0) {
            error = "unexpected argument: " + args[i];
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "missing value for " + args[i];
            return false;
        }
        out.emplace_back(args[i].substr(2), args[i + 1]);
    }
    return true;
}

bool ToolFiles::CommonOptions::Take(const std::string& key, const std::string& value) {
    if (key == "out") out = value;
    else if (key == "batch") batch = value;
    else if (key == "out-dir") outDir = value;
    else return false;
    return true;
}

int ToolFiles::RunBatch(const CommonOptions& options, std::ostream& err,
                        const std::function<int(const std::string& list, const std::string& dir)>& batch) {
    // -1 tells the caller to go on with a single output; other results are exit statuses.
    if (options.batch.empty()) return -1;
    if (options.outDir.empty()) {
        err << "--batch needs --out-dir\n";
        return 2;
    }
    return batch(options.batch, options.outDir);
}

}  // namespace placeholder
