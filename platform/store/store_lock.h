#pragma once
// One writer per settings file: the process that writes a store holds an advisory lock (flock) on
// a file beside it, "<file>.lock", which also names the holder (pid and program) for the
// messages of everyone else. The kernel drops the lock when the holder ends, however it ends.
#include <string>

namespace carpark {

class StoreLock {
public:
    enum class Result {
        Taken,   // this process is the writer now
        Held,    // another process is; *detail names it ("carpark (pid 1234)")
        Failed,  // the lock file cannot be made (the folder is not writable); *detail says why
    };

    StoreLock() = default;
    ~StoreLock() { Release(); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    Result Take(const std::string& lockPath, std::string* detail);
    void Release();
    bool taken() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace carpark
