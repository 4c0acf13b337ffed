#pragma once
// One Xvfb server for the client's tests, with Mesa's software renderer, started on first use and
// stopped at exit. Where Xvfb is missing the tests that need a window skip and say why.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace carpark::client {

class Xvfb {
public:
    static Xvfb& Shared() {
        static Xvfb server;
        return server;
    }
    bool ok() const { return ok_; }
    const std::string& reason() const { return reason_; }

    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    Xvfb() {
        std::string binary = Find("Xvfb");
        if (binary.empty()) {
            reason_ = "Xvfb is not installed (apt-get install xvfb), so the window client is not tested";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            reason_ = "cannot start Xvfb: no pipe";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // the server goes with the tests, even when they crash
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execl(binary.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                  "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes the display number it took once it is ready.
        pollfd p{fds[0], POLLIN, 0};
        std::string number;
        char c = 0;
        while (poll(&p, 1, 15000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            reason_ = "Xvfb did not start";
            return;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);  // Mesa's llvmpipe: the same pictures everywhere
        setenv("SDL_AUDIODRIVER", "dummy", 1);    // the mixer runs, silently
        ok_ = true;
    }

    static std::string Find(const std::string& name) {
        const char* path = std::getenv("PATH");
        std::istringstream dirs(path ? path : "/usr/bin:/bin");
        for (std::string dir; std::getline(dirs, dir, ':');) {
            std::string candidate = dir + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        return {};
    }

    bool ok_ = false;
    std::string reason_;
    pid_t pid_ = -1;
};

#define REQUIRE_XVFB()                                                                                           \
    do {                                                                                                         \
        if (!::carpark::client::Xvfb::Shared().ok()) GTEST_SKIP() << ::carpark::client::Xvfb::Shared().reason(); \
    } while (0)

}  // namespace carpark::client
