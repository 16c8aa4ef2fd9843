/*
 * Starts a child with its output sent into a pipe, collects that text until the pipe closes, then
 * waits for the child.
 */
#include "Spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace levelcheck {

std::string capture(const std::vector<std::string>& args, int& status) {
    int fds[2];
    if (pipe(fds) != 0) {
        status = -1;
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (const auto& a : args) {
        // The pointers are borrowed from args, which outlives their use here.
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the first argument must be a path to the program.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this end open, the read loop would never see the end of the output.
    close(fds[1]);
    std::string out;
    if (spawned == 0) {
        char buf[4096];
        ssize_t n = 0;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) {
            out.append(buf, static_cast<size_t>(n));
        }
        // Waiting before reading could hang once the child fills the pipe.
        waitpid(pid, &status, 0);
    } else {
        status = -1;
    }
    close(fds[0]);
    return out;
}

}  // namespace levelcheck
