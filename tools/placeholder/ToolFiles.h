#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace placeholder {

// File and argument helpers shared by the generators.
class ToolFiles {
public:
    // Writes through a temporary file and a rename, so a failed build leaves no half file.
    static bool Write(const std::string& path, const std::string& bytes, std::string& error);
    static bool Read(const std::string& path, std::string& out, std::string& error);
    // Names from a batch list become file names: letters, digits, '_' and '-' only.
    static bool IsPlainName(const std::string& name);
    // "--key value" pairs; false on a stray word or a key without value.
    static bool ParseOptions(const std::vector<std::string>& args, std::vector<std::pair<std::string, std::string>>& out,
                             std::string& error);

    // The options every generator takes: one output file, or a batch list and its folder.
    struct CommonOptions {
        std::string out, batch, outDir;
        // Takes "out", "batch" and "out-dir"; false for any other key.
        bool Take(const std::string& key, const std::string& value);
    };
    // Runs the batch when one was asked for and returns its exit code; -1 when none was.
    static int RunBatch(const CommonOptions& options, std::ostream& err,
                        const std::function<int(const std::string& list, const std::string& dir)>& batch);
};

}  // namespace placeholder
