#include "platform/store/store_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <fcntl.h>  // AT_FDCWD

#include "platform/text/text_quote.h"

namespace carpark {

namespace fs = std::filesystem;

namespace {

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// rename() that refuses to replace an existing file.
bool RenameNoReplace(const std::string& from, const std::string& to, int* err) {
#ifdef RENAME_NOREPLACE  // a C library without renameat2 takes the check below
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) {
        *err = errno;
        return false;
    }
#endif
    // The file system cannot refuse for us: check first (a race here is harmless in practice).
    std::error_code ec;
    if (fs::exists(to, ec)) {
        *err = EEXIST;
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    *err = errno;
    return false;
}

// SQLite's companion files must travel with the main file: a leftover rollback journal or log
// would be played back into the fresh store that replaces it.
constexpr const char* kCompanions[] = {"", "-journal", "-wal", "-shm"};

}  // namespace

std::string MoveAside(const std::string& file, std::string* reason) {
    const std::string base = file + ".corrupt-" + UtcStamp();
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        std::string target = n == 0 ? base : base + "-" + std::to_string(n);
        bool taken = false;
        for (const char* suffix : kCompanions) taken = taken || fs::exists(target + suffix, ec);
        if (taken) continue;
        int err = 0;
        if (!RenameNoReplace(file, target, &err)) {
            if (err == EEXIST) continue;
            *reason = std::strerror(err);
            return "";
        }
        for (const char* suffix : kCompanions) {
            if (!*suffix || !fs::exists(file + suffix, ec)) continue;
            if (!RenameNoReplace(file + suffix, target + suffix, &err)) {
                *reason = "moved it to " + QuoteText(target) + " but not its file " + QuoteText(file + suffix) + " (" +
                          std::strerror(err) + ")";
                return "";
            }
        }
        return target;
    }
    *reason = "no free name beside it";
    return "";
}

std::string ResolveLinks(const std::string& path) {
    fs::path p = path;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
        fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p.lexically_normal().string();
}

void MakeParentFolders(const std::string& file) {
    fs::path parent = fs::path(file).parent_path();
    std::error_code ec;
    if (!parent.empty()) fs::create_directories(parent, ec);  // a failure shows up at open
}

bool Missing(const std::string& file) {
    std::error_code ec;
    return fs::symlink_status(file, ec).type() == fs::file_type::not_found;
}

}  // namespace carpark
