#include "client/held_stderr.h"

#include <fcntl.h>
#include <unistd.h>

namespace carpark::client {

HeldStderr::HeldStderr() {
    std::fflush(stderr);
    // A file, not a pipe: a library may write more than a pipe holds before anyone reads.
    kept_ = std::tmpfile();
    if (!kept_) return;  // nothing is held back
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ < 0 || dup2(fileno(kept_), STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        std::fclose(kept_);
        saved_ = -1;
        kept_ = nullptr;
    }
}

HeldStderr::~HeldStderr() {
    const std::string text = Release();
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stderr);
}

std::string HeldStderr::Release() {
    if (saved_ < 0) return "";
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    std::string text;
    std::rewind(kept_);
    char buf[4096];
    while (const size_t n = std::fread(buf, 1, sizeof buf, kept_)) text.append(buf, n);
    std::fclose(kept_);
    kept_ = nullptr;
    return text;
}

}  // namespace carpark::client
