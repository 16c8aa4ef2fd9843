#pragma once

namespace shell {

// The release both programs report with --version; the number lives in the top CMakeLists.txt.
inline constexpr const char* kVersion = TESSAROLL_VERSION;

}  // namespace shell
