#include "platform/store/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/text/text_quote.h"

namespace carpark {

namespace {

// "carpark (pid 1234)" from the holder's "1234 carpark" line; the holder may not have written it yet.
std::string HolderName(int fd) {
    char buf[256];
    ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    std::string_view text(buf, n > 0 ? static_cast<size_t>(n) : 0);
    size_t space = text.find(' ');
    if (space == std::string_view::npos || space == 0) return "another process";
    std::string_view pid = text.substr(0, space);
    std::string_view program = text.substr(space + 1);
    if (size_t end = program.find('\n'); end != std::string_view::npos) program = program.substr(0, end);
    return OneLine(program, 60) + " (pid " + OneLine(pid, 20) + ")";
}

}  // namespace

StoreLock::Result StoreLock::Take(const std::string& lockPath, std::string* detail) {
    Release();
    // A releasing holder removes the file while it still holds the lock, so a lock taken on a file
    // that is no longer at the path is worthless: try again on the new one.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            int err = errno;
            // Another user's lock file still locks (and names its holder) when read-only.
            if (err == EACCES) fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                *detail = "cannot make its lock file " + QuoteText(lockPath) + ": " + std::strerror(err);
                return Result::Failed;
            }
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int err = errno;
            if (err == EWOULDBLOCK)
                *detail = HolderName(fd);
            else
                *detail = std::strerror(err);
            close(fd);
            return err == EWOULDBLOCK ? Result::Held : Result::Failed;
        }
        struct stat mine {
        }, atPath{};
        if (fstat(fd, &mine) == 0 && stat(lockPath.c_str(), &atPath) == 0 && mine.st_dev == atPath.st_dev &&
            mine.st_ino == atPath.st_ino) {
            std::string line = std::to_string(getpid()) + " " + program_invocation_short_name + "\n";
            if (ftruncate(fd, 0) == 0 && pwrite(fd, line.data(), line.size(), 0) < 0) {
                // The name is a courtesy to the others' messages; the lock holds without it.
            }
            fd_ = fd;
            path_ = lockPath;
            return Result::Taken;
        }
        close(fd);
    }
    *detail = "its lock file keeps changing";
    return Result::Failed;
}

void StoreLock::Release() {
    if (fd_ < 0) return;
    unlink(path_.c_str());  // while still locked; see Take
    close(fd_);
    fd_ = -1;
    path_.clear();
}

}  // namespace carpark
