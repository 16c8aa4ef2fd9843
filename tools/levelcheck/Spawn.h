#pragma once

#include <string>
#include <vector>

namespace levelcheck {

// Runs a program with these arguments (no shell in between) and returns what it wrote to its
// standard output; its diagnostics are dropped. `status` is the wait status, -1 if it never ran.
std::string capture(const std::vector<std::string>& args, int& status);

}  // namespace levelcheck
