#pragma once
// Runs the built `carpark` executable with `args` and reads what it printed.
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace carpark {

// The exit code (-1 when it did not exit), with standard output and error in `out` if given.
inline int RunCarpark(const std::string& args, std::string* out = nullptr) {
    std::string cmd = std::string(CARPARK_BIN) + " " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string text;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
    int status = ::pclose(p);
    if (out) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace carpark
