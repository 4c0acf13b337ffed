// Durable settings saves: one changed key, and a thousand, each save one transaction with one disk
// sync. The store lives in a fresh folder under the system's temporary folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>  // mkdtemp

#include "platform/store/settings_store.h"

namespace carpark {
namespace {

struct TempStore {
    std::filesystem::path dir;
    std::unique_ptr<SettingsStore> store;
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "carpark-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        dir = pattern;
        std::string warning;
        store = SettingsStore::OpenOrRecover((dir / "settings.db").string(), &warning);
        if (!warning.empty()) store.reset();
    }
    ~TempStore() {
        store.reset();
        std::error_code ignored;
        if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    }
};

void SettingsSave(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    TempStore t;
    if (!t.store) {
        state.SkipWithError("no writable temporary folder for the store");
        return;
    }
    std::vector<std::string> names;
    for (int k = 0; k < keys; ++k) names.push_back("Key" + std::to_string(k));
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const std::string& name : names) t.store->SetInt(name, value);
        if (!t.store->Save()) {
            state.SkipWithError("save failed");
            return;
        }
    }
}
// Real time: a save mostly waits for the disk.
BENCHMARK(SettingsSave)->ArgName("keys")->Arg(1)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace carpark
