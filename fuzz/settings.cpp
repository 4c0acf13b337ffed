// Settings files from anywhere: the game's open never crashes, keeps the bytes it was given (in
// place, or set aside in one file), and always ends on a store it can save to. Only locks,
// permissions and a failing machine may keep a file in place, and the fuzzer has none of them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/settings_store.h"

namespace {

namespace fs = std::filesystem;

// One folder for the whole run, on a memory file system where there is one: the store syncs
// every save to disk. It goes when the run ends.
struct Folder {
    std::string path;
    Folder() {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        path = (base / "carpark-fuzz-settings-XXXXXX").string();
        if (!mkdtemp(path.data())) std::abort();
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "settings fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Folder run;
    const std::string& folder = run.path;
    const std::string path = folder + "/settings.db";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary) << bytes;

    std::string warning;
    {
        auto store = carpark::SettingsStore::OpenOrRecover(path, &warning);
        if (!store || !store->Durable()) Fail("the game runs without saving", warning);
        if (warning.find('\n') != std::string::npos) Fail("the warning is more than one line", warning);
        store->SetInt("FuzzMark", 1);
        if (!store->Save()) Fail("a save failed", store->LastError());
    }

    // A file the game set aside is there byte for byte, and only one.
    std::vector<std::string> aside;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("settings.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos && name.find("-journal") == std::string::npos)
            aside.push_back(entry.path().string());
    }
    if (warning.empty() != aside.empty()) Fail("a file was set aside without saying so, or the reverse", warning);
    if (aside.size() > 1) Fail("more than one file set aside", warning);
    if (!aside.empty() && ReadBytes(aside[0]) != bytes) Fail("the file set aside is not the file given", aside[0]);

    // What was saved is there for the next run.
    std::string error;
    auto again = carpark::SettingsStore::OpenStrict(path, carpark::SettingsStore::Access::Read, &error);
    if (!again || again->GetInt("FuzzMark") != 1) Fail("the save is not there after it", error);
    again.reset();

    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    return 0;
}
