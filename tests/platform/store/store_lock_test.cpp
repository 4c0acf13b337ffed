#include "platform/store/store_lock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/store/settings_store.h"
#include "tests/platform/store/store_test_dir.h"

namespace carpark {
namespace {

// A game in a child process that holds the store until it is killed.
class GameInAnotherProcess {
public:
    GameInAnotherProcess(const std::string& path, int money) {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            auto store = SettingsStore::OpenOrRecover(path, nullptr);
            store->SetInt("TotalMoney", money);
            char ok = store->Durable() && store->Save() ? 'y' : 'n';
            if (write(ready[1], &ok, 1) != 1) _exit(1);
            pause();
            _exit(0);
        }
        close(ready[1]);
        char ok = 0;
        EXPECT_EQ(read(ready[0], &ok, 1), 1);
        EXPECT_EQ(ok, 'y');
        close(ready[0]);
    }
    ~GameInAnotherProcess() { Kill(); }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    std::string Name() const { return "carpark_tests (pid " + std::to_string(pid_) + ")"; }

private:
    pid_t pid_ = 0;
};

TEST_F(SettingsStoreFileTest, OneWriterAtATimeAndTheOthersAreToldWho) {
    GameInAnotherProcess first(path, 1000000);

    // A second game warns, starts from what the first has saved, and saves nothing.
    std::string warning;
    auto second = SettingsStore::OpenOrRecover(path, &warning);
    EXPECT_EQ(warning,
              "Settings file \"" + path + "\" is in use by " + first.Name() + "; settings will not be saved this run");
    EXPECT_FALSE(second->Durable());
    EXPECT_EQ(second->GetInt("TotalMoney"), 1000000);
    EXPECT_TRUE(second->Save()) << "nothing changed, nothing lost";
    second->SetInt("TotalMoney", 2000000);
    EXPECT_FALSE(second->Save());
    EXPECT_EQ(second->LastError(),
              "Settings file \"" + path + "\" is in use by " + first.Name() + "; not saved: \"TotalMoney\"");
    second.reset();

    // The tools may read, not write.
    std::string error;
    EXPECT_EQ(SettingsStore::OpenStrict(path, SettingsStore::Access::Write, &error), nullptr);
    EXPECT_EQ(error, "Settings file \"" + path + "\" is in use by " + first.Name());
    EXPECT_EQ(Reopen()->GetInt("TotalMoney"), 1000000);

    // However the holder ends, the store is free again, and the lock file goes with the next writer.
    first.Kill();
    auto next = SettingsStore::OpenStrict(path, SettingsStore::Access::Write, &error);
    ASSERT_NE(next, nullptr) << error;
    EXPECT_EQ(next->GetInt("TotalMoney"), 1000000);
    next.reset();
    EXPECT_FALSE(fs::exists(path + ".lock"));
}

TEST_F(SettingsStoreFileTest, TheLockIsPerOpenAndNamesTheHolder) {
    const std::string lockPath = path + ".lock";
    StoreLock a, b;
    std::string detail;
    EXPECT_EQ(a.Take(lockPath, &detail), StoreLock::Result::Taken);
    EXPECT_EQ(b.Take(lockPath, &detail), StoreLock::Result::Held);
    EXPECT_EQ(detail, "carpark_tests (pid " + std::to_string(getpid()) + ")");
    a.Release();
    EXPECT_FALSE(fs::exists(lockPath));
    EXPECT_EQ(b.Take(lockPath, &detail), StoreLock::Result::Taken);

    // In a folder that does not exist the lock cannot be made, and says so.
    StoreLock c;
    EXPECT_EQ(c.Take((fs::path(dir) / "none" / "x.lock").string(), &detail), StoreLock::Result::Failed);
    EXPECT_NE(detail.find("No such file or directory"), std::string::npos) << detail;
}

}  // namespace
}  // namespace carpark
