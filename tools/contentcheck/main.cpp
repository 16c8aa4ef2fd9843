/*
 * Reads three folders from flag and value pairs, hands them to contentcheck::run and prints the
 * problems it returns. The exit status is 64 for a bad command line, 1 when there are problems and
 * 0 when there are none.
 */
#include <cstdio>
#include <string>

#include "ContentCheck.h"

// Checks the game's content against its code; exits non-zero and lists every problem.
int main(int argc, char** argv) {
    contentcheck::Options options;
    // A final flag without a value is skipped; a folder left empty that way is caught below.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--content") {
            options.contentDir = argv[i + 1];
        } else if (arg == "--assets") {
            options.assetDir = argv[i + 1];
        } else if (arg == "--sources") {
            options.sourceDir = argv[i + 1];
        } else {
            std::fprintf(stderr, "contentcheck: unknown argument %s\n", arg.c_str());
            return 64;
        }
    }
    if (options.contentDir.empty() || options.assetDir.empty() || options.sourceDir.empty()) {
        std::fprintf(stderr, "usage: contentcheck --content DIR --assets DIR --sources DIR\n");
        return 64;
    }
    auto problems = contentcheck::run(options);
    for (const auto& p : problems) {
        std::printf("%s\n", p.c_str());
    }
    std::printf("contentcheck: %zu problem(s)\n", problems.size());
    return problems.empty() ? 0 : 1;
}
