#pragma once
// Standard error held back for a while: a library probing for what is not there complains on it
// (libwayland: "XDG_RUNTIME_DIR is invalid or not set in the environment.") before the game
// could say what went wrong, so the game's own message goes first and the library's after.
#include <cstdio>
#include <string>

namespace carpark::client {

class HeldStderr {
public:
    HeldStderr();   // from now on what this process writes to standard error is kept aside
    ~HeldStderr();  // gives standard error back and writes out what was kept, unless Release() took it
    HeldStderr(const HeldStderr&) = delete;
    HeldStderr& operator=(const HeldStderr&) = delete;

    // Gives standard error back; what was written meanwhile, for the caller to place.
    std::string Release();

private:
    int saved_ = -1;             // the real standard error while held
    std::FILE* kept_ = nullptr;  // an unnamed temporary file holding what was written
};

}  // namespace carpark::client
