// Counts the disk syncs SQLite asks for: this test binary's own fsync and fdatasync stand in
// front of the C library's.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>

#include "platform/store/settings_store.h"
#include "tests/platform/store/store_test_dir.h"

namespace {
std::atomic<int> gSyncs{0};

// RTLD_NEXT looks past this binary to the next library that defines the name. A plain call to
// fsync from the wrapper below would reach the wrapper again and recurse without end.
template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" int fsync(int fd) {
    // Looked up on the first call and kept for later ones.
    static auto real = Next<int (*)(int)>("fsync");
    ++gSyncs;
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static auto real = Next<int (*)(int)>("fdatasync");
    ++gSyncs;
    return real(fd);
}

namespace carpark {
namespace {

TEST_F(SettingsStoreFileTest, ASaveIsOneDiskSync) {
    auto store = SettingsStore::OpenOrRecover(path, nullptr);
    ASSERT_TRUE(store->Durable());
    struct Case {
        const char* name;
        int keys;
    };
    for (const Case& c : {Case{"one key", 1}, Case{"a thousand keys", 1000}, Case{"one key again", 1}}) {
        // The value is the round's key count, so k0 goes 1, 1000, 1 and each round has a change to
        // save.
        for (int i = 0; i < c.keys; ++i) store->SetInt("k" + std::to_string(i), c.keys);
        const int before = gSyncs;
        ASSERT_TRUE(store->Save());
        EXPECT_EQ(gSyncs - before, 1) << c.name;
    }
    const int before = gSyncs;
    for (int i = 0; i < 20; ++i) {
        // The text differs from one pass to the next, so each save has something to write.
        store->SetString("Note", std::to_string(i));
        ASSERT_TRUE(store->Save());
    }
    EXPECT_EQ(gSyncs - before, 20);
    EXPECT_GT(before, 0) << "the counting must see SQLite's syncs";
}

}  // namespace
}  // namespace carpark
