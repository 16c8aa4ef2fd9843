#pragma once

#include <string>
#include <vector>

namespace contentcheck {

struct Options {
    std::string contentDir;
    std::string assetDir;
    std::string sourceDir;
};

// Proves that what the game's code names exists in the content: every scene loads, every resource
// path is there, every object name and tag that code looks up is in some scene (or set by code),
// every scene name that code loads exists. Returns the problems found, one line each.
std::vector<std::string> run(const Options& options);

}  // namespace contentcheck
