// Reads the sources' #include lines against the layers and the allow-list; exits 1 on an upward include.
#include <cstdio>

#include "tools/layering/Layering.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kestrel_layering_check SOURCE_ROOT ALLOW_LIST\n");
        return 2;
    }
    std::vector<layering::Allowance> allowed;
    std::string error;
    // An unreadable or malformed list exits 2, which keeps it apart from the 1 for layer problems.
    if (!layering::ReadAllowList(argv[2], allowed, error)) {
        std::fprintf(stderr, "kestrel_layering_check: %s\n", error.c_str());
        return 2;
    }
    // The result also holds allowances that are no longer needed, so an outdated list fails the
    // run even when no include is wrong.
    auto problems = layering::Check(argv[1], allowed);
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "kestrel_layering_check: %zu problem(s)\n", problems.size());
        return 1;
    }
    // Success goes to standard output, problems to standard error.
    std::printf("kestrel_layering_check: the includes keep to the layers\n");
    return 0;
}
