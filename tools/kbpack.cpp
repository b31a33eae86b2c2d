// Packs the authored content folders into bundle files and writes the "abmd5" list.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/bundle/BundlePacker.h"

namespace {
// Returns the exit status for bad arguments, so main can print the text and leave in one
// statement.
int Usage() {
    std::fputs("usage: kbpack --content DIR [--content DIR...] --out DIR --abmd5 FILE\n"
               "  packs every sub-folder of the --content folders into <out>/<name>_<md5> and lists them in\n"
               "  --abmd5; a bundle's folders in several --content folders are packed together\n",
               stderr);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> content;
    std::string out, abmd5;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Every option takes a value, so this test before the name is looked at keeps the
        // argv[++i] reads below in range. A lone last argument gets the usage text whatever it is.
        if (i + 1 >= argc) return Usage();
        if (arg == "--content")
            content.push_back(argv[++i]);
        else if (arg == "--out")
            out = argv[++i];
        else if (arg == "--abmd5")
            abmd5 = argv[++i];
        else
            return Usage();
    }
    // Repeated --content folders add up, while a later --out or --abmd5 replaces the earlier one.
    if (content.empty() || out.empty() || abmd5.empty()) return Usage();
    std::vector<std::string> warnings;
    std::string error;
    bool ok = engine::BundlePacker::PackContent(content, out, abmd5, warnings, error);
    // Warnings are printed before the result is tested, so they also appear when packing fails.
    for (const auto& w : warnings) std::fprintf(stderr, "kbpack: warning: %s\n", w.c_str());
    if (!ok) {
        std::fprintf(stderr, "kbpack: error: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
