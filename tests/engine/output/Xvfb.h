#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

// Window tests under a virtual X display: the display itself and a scoped environment setting.

// Under the sanitizers the display libraries fork helpers (D-Bus) from the threaded test process,
// and a child forked while another thread holds the sanitizer allocator's lock never reaches exec;
// the window pictures are taken by the default suite.
#if defined(TESSAROLL_SANITIZED)
#define SKIP_REAL_WINDOW_UNDER_SANITIZERS() \
    GTEST_SKIP() << "real-window test: the default suite runs it"
#else
#define SKIP_REAL_WINDOW_UNDER_SANITIZERS() static_cast<void>(0)
#endif
namespace outputtest {

// A virtual X display of our own, on whatever display number is free.
class Xvfb {
  public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        // Spawned rather than forked: a forked child of this threaded process could block in the
        // allocator before it reaches exec, under the sanitizers.
        std::string fd = std::to_string(fds[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                              "1920x2048x24", "-nolisten",  "tcp",      "-noreset", nullptr};
        pid_t child = -1;
        if (posix_spawnp(&child, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv),
                         environ) == 0) {
            pid_ = child;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (pid_ > 0 && poll(&p, 1, 10000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') {
                break;
            }
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// Sets (or clears) a variable of the environment for one test and puts the old one back after.
class EnvironmentValue {
  public:
    // A null value clears the variable for the while.
    EnvironmentValue(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    EnvironmentValue(const char* name, const std::string& value)
        : EnvironmentValue(name, value.c_str()) {}
    ~EnvironmentValue() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace outputtest
