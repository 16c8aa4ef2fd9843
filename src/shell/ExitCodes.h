#pragma once

// What both programs tell the shell when they end, so scripts can tell a typo from a broken disk.
namespace shell {

enum ExitCode : int {
    kExitDone = 0,
    kExitBadArguments = 1,   // an unknown option, a bad value or a level the build lacks
    kExitUnusableStore = 2,  // the data folder or the progress store cannot be used
    kExitCannotRun = 3,      // the content is broken, or no window can be opened
};

// The lines that end every --help text, the same in both programs.
inline constexpr const char* kExitCodesHelp =
    "Exit codes: 0 done; 1 bad arguments or unknown level; 2 the data folder or the progress\n"
    "store cannot be used (or a win could not be saved); 3 broken content or no window.\n";

}  // namespace shell
