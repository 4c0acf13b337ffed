/*
 * Checks the settings store from typed reads in memory to what remains on disk after saves, kills,
 * locks and damaged files. Writes stay pending in the store until Save or its destruction, so many
 * tests close one store and open another on the same path to see what really reached the file. The
 * strict open refuses a bad file and leaves it untouched, while the recovering open moves it aside
 * or goes on with a copy and reports that in a warning. Child processes stand in for a game that
 * ends without an orderly close.
 */
#include "platform/store/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/platform/store/store_test_dir.h"

namespace carpark {
namespace {

TEST(SettingsStoreTest, TypedKeysReadAsAbsentUnderAnotherType) {
    auto store = SettingsStore::OpenInMemory();
    EXPECT_EQ(store->GetInt("n"), 0);
    EXPECT_EQ(store->GetInt("n", 7), 7);
    EXPECT_EQ(store->GetFloat("f", 0.3f), 0.3f);
    EXPECT_EQ(store->GetString("s"), "");
    // The reads above returned their defaults without storing them: asking for a key must not
    // create it.
    EXPECT_FALSE(store->HasKey("n"));

    store->SetInt("n", -5);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "text");
    EXPECT_EQ(store->GetInt("n", 9), -5);
    EXPECT_EQ(store->GetFloat("f", 9), 2.5f);
    EXPECT_EQ(store->GetString("s", "x"), "text");

    // Each key read as the two other types gives the value for absence, yet the key exists.
    EXPECT_EQ(store->GetFloat("n", 9), 9);
    EXPECT_EQ(store->GetString("n", "x"), "x");
    EXPECT_EQ(store->GetInt("f", 9), 9);
    EXPECT_EQ(store->GetString("f", "x"), "x");
    EXPECT_EQ(store->GetInt("s", 9), 9);
    EXPECT_EQ(store->GetFloat("s", 9), 9);
    EXPECT_TRUE(store->HasKey("n"));

    // A write replaces the value and its type.
    store->SetString("n", "now text");
    // The earlier value of -5 is gone, not hidden under the new type, so the int read gives its
    // default.
    EXPECT_EQ(store->GetInt("n", 9), 9);
    EXPECT_EQ(store->GetString("n"), "now text");

    auto all = store->All();
    ASSERT_EQ(all.size(), 3u);
    // The entries come sorted by key: n was written first, yet f leads the list.
    EXPECT_EQ(all[0].key, "f");
    EXPECT_EQ(all[0].type, SettingsStore::Type::Float);
    EXPECT_EQ(all[1].key, "n");
    EXPECT_EQ(all[1].type, SettingsStore::Type::String);
    EXPECT_EQ(std::get<std::string>(all[1].value), "now text");
    EXPECT_EQ(all[2].key, "s");
}

TEST_F(SettingsStoreFileTest, SavedValuesSurviveReopenExactly) {
    // The smallest float above zero, which is lost if the value passes through a rounded text form
    // or is flushed to zero.
    const float tiny = std::numeric_limits<float>::denorm_min();
    // The explicit length keeps the bytes after the NUL, and it ends the text after \xC3, in the
    // middle of a two-byte character, so the value is not valid UTF-8 either.
    const std::string odd("a\0b\n\xC3\xA9", 5);
    {
        std::string warning;
        auto store = SettingsStore::OpenOrRecover(path, &warning);
        EXPECT_EQ(warning, "");
        store->SetInt("max", std::numeric_limits<int>::max());
        store->SetInt("min", std::numeric_limits<int>::min());
        store->SetFloat("tenth", 0.1f);
        store->SetFloat("tiny", tiny);
        store->SetFloat("inf", -std::numeric_limits<float>::infinity());
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetString("odd", odd);
        store->SetString("empty", "");
        store->Save();
        EXPECT_EQ(store->LastError(), "");
    }
    auto store = Reopen();
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->GetFloat("tenth"), 0.1f);
    EXPECT_EQ(store->GetFloat("tiny"), tiny);
    EXPECT_EQ(store->GetString("odd"), odd);
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "x"), "");

    // Floats that are not finite are kept as they are (a NaN as NULL), yet read as absent.
    auto raw = [&](const std::string& key) {
        // Goes through the full listing because GetFloat returns the default for a value that is
        // not finite and so cannot show what was stored.
        for (const SettingsStore::Entry& e : store->All())
            if (e.key == key) return std::get<float>(e.value);
        ADD_FAILURE() << "no key " << key;
        return 0.0f;
    };
    EXPECT_EQ(raw("inf"), -std::numeric_limits<float>::infinity());
    // A NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(raw("nan")));
    for (const char* key : {"inf", "nan"}) {
        EXPECT_TRUE(store->HasKey(key)) << key;
        EXPECT_EQ(store->GetFloat(key, 0.3f), 0.3f) << key;
    }
}

TEST_F(SettingsStoreFileTest, DestructionSavesAndDeletesReachTheFile) {
    {
        auto store = SettingsStore::OpenOrRecover(path, nullptr);
        store->SetInt("keep", 1);
        store->SetInt("drop", 2);
        store->SetInt("later", 3);
        store->Save();
        // These three changes, a removal, an overwrite and a new key, are still pending when the
        // block ends; only the destructor can bring them to the file.
        store->DeleteKey("drop");
        store->SetInt("later", 4);
        store->SetInt("added", 5);
    }  // no Save: the orderly end saves
    {
        // The strict open does not repair or replace anything, so getting a store also shows that
        // the destructor left a valid file.
        auto store = SettingsStore::OpenStrict(path, SettingsStore::Access::Write, nullptr);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("keep"), 1);
        EXPECT_FALSE(store->HasKey("drop"));
        EXPECT_EQ(store->GetInt("later"), 4);
        EXPECT_EQ(store->GetInt("added"), 5);

        // Everything goes, including keys written before the clear in this run; a write after
        // the clear stays.
        store->SetInt("before", 1);
        // Covers keys already in the file and the one still pending; the listing is empty at once,
        // before any Save.
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("keep"));
        EXPECT_TRUE(store->All().empty());
        store->SetInt("after", 6);
        store->Save();
    }
    auto store = Reopen();
    auto all = store->All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].key, "after");
    EXPECT_EQ(std::get<int>(all[0].value), 6);
}

// Runs body in a child process that ends with _exit, so no destructor saves on its way out.
template <typename Body>
void RunChild(Body body) {
    // The child gets a copy of the parent's memory, so body can use the test's path, but what it
    // changes in variables is not seen by the parent.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child that crashed would also leave its writes unsaved, so a test could pass for the wrong
    // reason; only a normal exit is accepted.
    ASSERT_TRUE(WIFEXITED(status));
}

TEST_F(SettingsStoreFileTest, WritesAfterTheLastSaveDieWithTheProcess) {
    RunChild([&] {
        // Without release the pointer would destroy the store at the end of the lambda, and that
        // would save the pending changes.
        auto store = SettingsStore::OpenOrRecover(path, nullptr).release();  // never destroyed
        store->SetInt("saved", 1);
        store->Save();
        store->SetInt("unsaved", 2);
        store->SetInt("saved", 3);
        store->DeleteAll();
    });
    auto store = Reopen();
    // The overwrite with 3 and the later DeleteAll were both pending, so the file still holds the
    // 1 from the completed Save.
    EXPECT_EQ(store->GetInt("saved"), 1);
    EXPECT_FALSE(store->HasKey("unsaved"));
}

// A writer killed at random moments, in its open or in one of many saves: every survivor reads
// as the state of the last save that completed, or of the one that was under way.
TEST_F(SettingsStoreFileTest, KilledWriterLeavesTheOldOrTheNewState) {
    // The fixed seed repeats the same waiting times from run to run, though where in its work a
    // writer is hit still depends on the machine.
    std::mt19937 rng(12345);
    // The number found in the file after the previous round; -1 stands for a store in which
    // nothing was saved yet.
    int lastSeen = -1;
    int killedInSave = 0;
    for (int round = 0; round < 80; ++round) {
        // The writer sends each number through this pipe once its Save has returned; what it sent
        // can still be read after it is killed.
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(report[0]);
            auto store = SettingsStore::OpenOrRecover(path, nullptr);
            // Goes on from the number in the file, so the rounds form one growing sequence on the
            // same store: after a file holding 7 the next writer starts with 8.
            for (int n = store->GetInt("a", -1) + 1;; ++n) {
                // Three keys that must agree; every few saves the whole store is cleared and
                // rebuilt inside the same Save, and a filler key comes and goes.
                if (n % 5 == 0) store->DeleteAll();
                store->SetInt("a", n);
                store->SetString("b", std::to_string(n));
                store->SetFloat("c", static_cast<float>(n));
                if (n % 2)
                    store->SetString("filler", std::string(2000, 'x'));
                else
                    store->DeleteKey("filler");
                // The two exit codes tell a failed save from a failed report; either one fails the
                // check below that the writer died by the signal.
                if (!store->Save()) _exit(3);
                if (write(report[1], &n, sizeof n) != sizeof n) _exit(4);  // n is durable
            }
        }
        // As long as the parent holds this end open, the reads after the kill would wait forever
        // instead of meeting the end of the pipe.
        close(report[1]);
        // Every other writer dies in its open or its first saves, the others among later saves.
        int done = lastSeen, n = 0;
        // Odd rounds wait here for the first finished save; even rounds go straight on to the
        // random wait and may hit the writer in its open.
        if (round % 2 && read(report[0], &n, sizeof n) == sizeof n) done = n;
        usleep(std::uniform_int_distribution<int>(0, 8000)(rng));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended on its own, status " << status;
        while (read(report[0], &n, sizeof n) == sizeof n) done = n;
        // The pipe has been drained by now, so done is the last number whose Save was reported
        // complete.
        close(report[0]);
        // Counts the rounds in which the writer reported at least one finished save before it
        // died.
        if (done > lastSeen) ++killedInSave;
        if (!std::filesystem::exists(path)) {
            // Killed before its open made the file (a loaded machine): nothing was saved yet.
            EXPECT_EQ(done, -1) << "round " << round;
            // The store is opened for reading below, which gives null for a missing file, so such
            // a round ends here and lastSeen stays -1.
            continue;
        }

        auto store = Reopen();
        ASSERT_NE(store, nullptr);
        int a = store->GetInt("a", -1);
        // With 7 reported, the file may hold 7, or 8 if the writer was killed after that save took
        // effect but before its report.
        EXPECT_TRUE(a == done || a == done + 1) << "round " << round << ": " << a << " after " << done;
        EXPECT_EQ(store->GetString("b", "-1"), std::to_string(a));
        EXPECT_EQ(store->GetFloat("c", -1), static_cast<float>(a));
        // The filler is written for odd numbers and removed for even ones, so it must match the
        // number beside it; for -1 the remainder is -1 and no filler is expected.
        EXPECT_EQ(store->HasKey("filler"), a % 2 == 1);
        // Takes the number found, not the one reported, because the next writer continues from the
        // file.
        lastSeen = a;
    }
    // The 40 odd rounds each wait for a report before the kill, so they alone reach this count.
    EXPECT_GE(killedInSave, 40);
}

// With no sql the bytes become the file. With sql a database is built first, and bytes then only
// names an extra edit, "damage" or "index", made by the test; a patch is applied last.
struct BadFile {
    const char* name;
    std::vector<std::string> sql;  // empty: raw bytes instead
    std::string bytes;
    size_t patchAt = 0;  // the bytes of `patch` overwrite the database's there
    std::string patch = {};
};

// The fixed seed gives the same bytes in each run, so a failure can be repeated.
std::string RandomBytes(size_t n) {
    std::mt19937 rng(7);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// Each entry must be refused by the strict open and moved aside by the recovering one. Header
// numbers are stored high byte first, so the four patched bytes at 44 read as 9; they need an
// explicit length because a plain literal would end at its first NUL.
const std::vector<BadFile> kBadFiles = {
    {"random bytes", {}, RandomBytes(4096)},
    {"short text", {}, "hello\n"},
    {"foreign table", {"CREATE TABLE scores(name TEXT, points INTEGER)", "INSERT INTO scores VALUES('a', 1)"}, ""},
    {"our table with other columns", {"CREATE TABLE settings(k TEXT, v)"}, ""},
    {"our table plus another",
     {"CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT, value)", "CREATE TABLE extra(x)"},
     ""},
    {"another application's mark",
     {"PRAGMA application_id=1234", "CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT, value)"},
     ""},
    {"damaged database", {"CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT, value)"}, "damage"},
    // SQLite calls it "unsupported file format", a plain SQLITE_ERROR.
    {"schema format 9 in the header",
     {"CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT, value)",
      "INSERT INTO settings VALUES('TotalMoney', 'int', 100)"},
     "",
     44,
     std::string("\0\0\0\x09", 4)},
    {"an index that no longer matches its table",
     {"CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT, value)",
      "INSERT INTO settings VALUES('TotalMoney', 'int', 100)"},
     "index"},
    {"read version 3 in the header", {"CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT, value)"}, "", 19, "\x03"},
};

TEST_F(SettingsStoreFileTest, GameMovesABadFileAsideAndStartsEmpty) {
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        // Each case starts in an empty folder, otherwise the files moved aside by earlier cases
        // would be counted too.
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (bad.sql.empty()) {
            WriteBytes(path, bad.bytes);
        } else {
            MakeSqlite(bad.sql);
            if (bad.bytes == "damage") {
                // Fill the table with rows, then overwrite its pages past the header.
                {
                    sqlite3* db = nullptr;
                    sqlite3_open(path.c_str(), &db);
                    sqlite3_exec(db,
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<500) "
                                 "INSERT INTO settings SELECT 'k'||i, 'int', i FROM n",
                                 nullptr, nullptr, nullptr);
                    sqlite3_close(db);
                }
                std::string b = ReadBytes(path);
                // Makes sure the 500 rows spread over several pages, so that there is something
                // past the first page to overwrite.
                ASSERT_GT(b.size(), 8192u);
                // Every seventh byte from 4196 on is changed. The header stays whole, so the file
                // still presents itself as an SQLite database and the damage lies further in.
                for (size_t i = 4096 + 100; i < b.size(); i += 7) b[i] = static_cast<char>(i * 31);
                WriteBytes(path, b);
            }
            if (bad.bytes == "index") {
                // The key's copy in the primary key's index changes, the row stays.
                sqlite3* db = nullptr;
                sqlite3_open(path.c_str(), &db);
                sqlite3_stmt* st = nullptr;
                // SQLite keeps the text primary key in an index of its own; its root page and the
                // page size give the place of that copy in the file.
                sqlite3_prepare_v2(db,
                                   "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                                   "WHERE name = 'sqlite_autoindex_settings_1'",
                                   -1, &st, nullptr);
                ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
                const size_t page = sqlite3_column_int(st, 0), pageSize = sqlite3_column_int(st, 1);
                sqlite3_finalize(st);
                // The connection is closed before the file is read and changed as plain bytes, so
                // SQLite holds no pages or locks of its own meanwhile.
                sqlite3_close(db);
                std::string b = ReadBytes(path);
                // Pages are numbered from 1, so page 3 of 4096 bytes covers offsets 8192 to 12287;
                // searching from there skips the key in the table's own page.
                const size_t at = b.find("TotalMoney", (page - 1) * pageSize);
                // Fails if the key was not found or was found beyond this page, so the edit cannot
                // land somewhere else.
                ASSERT_LT(at, page * pageSize);
                // The index now says "WotalMoney" while the row says "TotalMoney"; each page is
                // well formed by itself, and only comparing the two shows the fault.
                b[at] = 'W';
                WriteBytes(path, b);
            }
            if (!bad.patch.empty()) {
                std::string b = ReadBytes(path);
                b.replace(bad.patchAt, bad.patch.size(), bad.patch);
                WriteBytes(path, b);
            }
        }
        // Read after the last edit, as the reference for two checks: the strict open changes
        // nothing, and the file set aside has the same bytes.
        const std::string original = ReadBytes(path);

        std::string error;
        EXPECT_EQ(SettingsStore::OpenStrict(path, SettingsStore::Access::Read, &error), nullptr);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(ReadBytes(path), original) << "the strict open must not touch the file";
        EXPECT_TRUE(AsideFiles().empty());

        std::string warning;
        auto store = SettingsStore::OpenOrRecover(path, &warning);
        ASSERT_NE(store, nullptr);
        EXPECT_NE(warning.find(path), std::string::npos) << warning;
        EXPECT_TRUE(store->All().empty());
        auto aside = AsideFiles();
        // Exactly one file, so the move leaves no log or other side file next to the one set
        // aside.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), original);
        EXPECT_NE(warning.find(aside[0]), std::string::npos) << warning;
        EXPECT_EQ(warning.find('\n'), std::string::npos) << "one line: " << warning;

        // The fresh store at the path works.
        store->SetInt("x", 1);
        store->Save();
        EXPECT_EQ(store->LastError(), "");
        // Closes the writing store first, so the check reads what is in the file and not what this
        // store remembers.
        store.reset();
        EXPECT_EQ(Reopen()->GetInt("x"), 1);
    }
}

TEST_F(SettingsStoreFileTest, AHeaderThatForbidsWritingIsSetAsideAndItsSettingsGoOn) {
    MakeSqlite({"CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT, value)",
                "INSERT INTO settings VALUES('TotalMoney', 'int', 100), ('CarID', 'int', 2)"});
    std::string b = ReadBytes(path);
    // Only the write version is raised; the read version in byte 19 stays, so the rows can still
    // be read, unlike in the bad file that changes byte 19.
    b[18] = 3;  // the file format's write version: SQLite reads it but will not write it
    WriteBytes(path, b);

    std::string error;
    auto copy = SettingsStore::OpenStrict(path, SettingsStore::Access::Read, &error);
    ASSERT_NE(copy, nullptr) << error;
    EXPECT_EQ(copy->GetInt("TotalMoney"), 100);

    std::string warning;
    auto store = SettingsStore::OpenOrRecover(path, &warning);
    ASSERT_EQ(AsideFiles().size(), 1u);
    EXPECT_EQ(ReadBytes(AsideFiles()[0]), b);
    // The whole text is fixed here: the path, the reason, the new name and the count of 2, for the
    // two rows inserted above.
    EXPECT_EQ(warning, "Settings file \"" + path +
                           "\" is not a valid settings store (it cannot be written: attempt to "
                           "write a readonly database); moved it to \"" +
                           AsideFiles()[0] + "\" and started with the 2 settings read from it");
    EXPECT_TRUE(store->Durable());
    EXPECT_EQ(store->GetInt("TotalMoney"), 100);
    EXPECT_EQ(store->LastError(), "");
    store.reset();
    // Nothing was set or saved by the test itself, so the settings taken over must have been
    // written to the new file without a call to Save.
    EXPECT_EQ(Reopen()->GetInt("TotalMoney"), 100);
    EXPECT_EQ(Reopen()->GetInt("CarID"), 2);
}

TEST_F(SettingsStoreFileTest, SecondBadFileGetsItsOwnNameAndTheWalTravels) {
    // A write-ahead log left beside a bad file must not be read into the fresh store.
    WriteBytes(path, "first");
    WriteBytes(path + "-wal", "its log");
    SettingsStore::OpenOrRecover(path, nullptr).reset();
    // This usually falls within the same second as the first move, so the time stamp alone would
    // give a name already in use.
    WriteBytes(path, "second");
    SettingsStore::OpenOrRecover(path, nullptr).reset();

    std::vector<std::string> mains;
    // A log moved along keeps its main file's new name plus its own ending; such files are left
    // out so that two bad files count as two.
    for (const std::string& f : AsideFiles())
        if (f.find("-wal") == std::string::npos && f.find("-shm") == std::string::npos) mains.push_back(f);
    ASSERT_EQ(mains.size(), 2u);
    // Relies on the listing giving the earlier file first, the one whose name has no suffix.
    EXPECT_EQ(ReadBytes(mains[0]), "first");
    EXPECT_EQ(ReadBytes(mains[0] + "-wal"), "its log");
    EXPECT_EQ(ReadBytes(mains[1]), "second");
    EXPECT_FALSE(fs::exists(path + "-wal"));
    // The name carries a UTC stamp like 20261222T233000Z, and a suffix when that name is taken.
    std::string stamp = fs::path(mains[0]).filename().string().substr(std::string("settings.db.corrupt-").size());
    // Eight digits of date, a T, six digits of time and a Z make 16 characters, which puts the
    // letters at 8 and 15; a suffix would make the name longer.
    ASSERT_EQ(stamp.size(), 16u) << stamp;
    EXPECT_EQ(stamp[8], 'T');
    EXPECT_EQ(stamp[15], 'Z');
}

TEST_F(SettingsStoreFileTest, ForeignRowsThatDoNotFitReadAsAbsent) {
    // Made by hand, without our mark: the layout is ours, so it is accepted.
    MakeSqlite({"CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT, value)",
                "INSERT INTO settings VALUES('big', 'int', 4294967296), ('ok', 'int', 12),"
                "('textint', 'int', '12'), ('huge', 'float', 1e300), ('intfloat', 'float', 2),"
                "('numstring', 'string', 5), ('what', 'bool', 1)"});
    // Each refused row breaks one rule: 4294967296 is beyond an int, '12' is text under int, 1e300
    // is beyond a float, 5 is a number under string, and bool is no known type.
    auto store = Reopen();
    EXPECT_EQ(store->GetInt("ok"), 12);
    // A whole number stored under the float type is accepted, since SQLite may hold 2 as an
    // integer.
    EXPECT_EQ(store->GetFloat("intfloat"), 2.0f);
    for (const char* key : {"big", "textint", "huge", "numstring", "what"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
        EXPECT_EQ(store->GetInt(key, -1), -1) << key;
    }
}

TEST_F(SettingsStoreFileTest, StrictOpenOfAMissingFile) {
    std::string nested = (fs::path(dir) / "a" / "b" / "settings.db").string();
    std::string error;
    // Neither the file nor its two parent folders exist, and opening for reading must report that
    // without making them.
    EXPECT_EQ(SettingsStore::OpenStrict(nested, SettingsStore::Access::Read, &error), nullptr);
    EXPECT_EQ(error, "no settings file at \"" + nested + "\"");
    EXPECT_FALSE(fs::exists(fs::path(dir) / "a")) << "a reader never creates anything";

    // With write access the same missing path is no error: the folders and the file are made.
    auto store = SettingsStore::OpenStrict(nested, SettingsStore::Access::Write, &error);
    ASSERT_NE(store, nullptr) << error;
    store->SetInt("k", 1);
    store->Save();
    EXPECT_EQ(store->LastError(), "");
    EXPECT_TRUE(fs::exists(nested));
}

TEST_F(SettingsStoreFileTest, GameOpenCreatesParentFolders) {
    std::string nested = (fs::path(dir) / "x" / "y" / "settings.db").string();
    // Text left in the caller's string must not survive an open that went well, or it would be
    // shown as a new warning.
    std::string warning = "stale";
    auto store = SettingsStore::OpenOrRecover(nested, &warning);
    EXPECT_EQ(warning, "");
    store->SetString("k", "v");
    store->Save();
    store.reset();
    std::string error;
    auto again = SettingsStore::OpenStrict(nested, SettingsStore::Access::Read, &error);
    ASSERT_NE(again, nullptr) << error;
    EXPECT_EQ(again->GetString("k"), "v");
}

TEST_F(SettingsStoreFileTest, UnopenablePathIsLeftAloneAndTheGameRunsInMemory) {
    fs::create_directories(path);  // a folder where the file should be
    std::string warning;
    auto store = SettingsStore::OpenOrRecover(path, &warning);
    ASSERT_NE(store, nullptr);
    EXPECT_NE(warning.find(path), std::string::npos) << warning;
    EXPECT_TRUE(fs::is_directory(path));
    // A folder is not a bad settings file, so it is not renamed; the store lives in memory for
    // this run.
    EXPECT_TRUE(AsideFiles().empty());
    store->SetInt("k", 1);
    EXPECT_EQ(store->GetInt("k"), 1);
}

TEST_F(SettingsStoreFileTest, AFileThatCannotBeWrittenIsReportedAtOpenAndTheGameRunsOnACopy) {
    struct Case {
        const char* name;
        bool ours;  // made by the game (write-ahead log), else by another program (rollback journal)
    };
    // The two kinds of journal lock in different ways, so the same message and the same fallback
    // are checked for both.
    for (const Case& c : {Case{"our store", true}, Case{"a store made by hand", false}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (c.ours) {
            auto store = SettingsStore::OpenOrRecover(path, nullptr);
            store->SetInt("TotalMoney", 100);
        } else {
            MakeSqlite({"CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
                        "INSERT INTO settings VALUES('TotalMoney', 'int', 100)"});
        }
        // Taken after the first store has closed, so it already includes what its destructor
        // saved.
        const std::string before = ReadBytes(path);
        {
            // Declared before the store, so it is destroyed after it: the store's own saving at
            // its end meets the lock as well.
            ForeignWriter other(path);
            std::string warning;
            auto store = SettingsStore::OpenOrRecover(path, &warning);
            EXPECT_EQ(warning, "Settings file \"" + path +
                                   "\" cannot be written (database is locked); settings will not be saved this run");
            EXPECT_FALSE(store->Durable());
            EXPECT_EQ(store->GetInt("TotalMoney"), 100);
            // The copy takes the new value for this run, but Save reports failure and names the
            // key that did not reach the file.
            store->SetInt("TotalMoney", 1000100);
            EXPECT_FALSE(store->Save());
            EXPECT_EQ(store->LastError(), "Settings file \"" + path +
                                              "\" cannot be written (database is locked); not saved: \"TotalMoney\"");
        }
        // Neither the failed Save nor the end of the store may have changed a byte, and the old
        // amount of 100 is still there to read.
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_EQ(Reopen()->GetInt("TotalMoney"), 100);
    }
}

TEST_F(SettingsStoreFileTest, AReadOnlyFolderIsReportedAtOpen) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    {
        auto store = SettingsStore::OpenOrRecover(path, nullptr);
        store->SetInt("TotalMoney", 100);
    }
    // The file itself stays writable, but without write permission on its folder SQLite cannot
    // create the journal or log files it needs beside it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    std::string warning;
    auto store = SettingsStore::OpenOrRecover(path, &warning);
    // Given back right after the open and before any check, so a failing check cannot leave a
    // folder that the test's cleanup is unable to empty.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_NE(warning.find("cannot be written"), std::string::npos) << warning;
    EXPECT_FALSE(store->Durable());
    EXPECT_EQ(store->GetInt("TotalMoney"), 100);
}

TEST_F(SettingsStoreFileTest, AFailedSaveSaysWhatWasNotSavedAndWhyAndALaterSaveRetriesIt) {
    auto store = SettingsStore::OpenOrRecover(path, nullptr);
    // The file can be written at open and the lock comes only later, so the failure arises in Save
    // and the store keeps its tie to the file.
    ASSERT_TRUE(store->Durable());
    store->SetInt("TotalMoney", 5);
    store->SetInt("Gone", 1);
    ASSERT_TRUE(store->Save());
    std::vector<std::string> told;
    store->onSaveFailed = [&](const std::string& message) { told.push_back(message); };
    {
        ForeignWriter other(path);
        // Six keys are pending after these lines. The message lists the first four in key order,
        // Car1 to Car4, and counts the other two, Gone and TotalMoney.
        store->SetInt("TotalMoney", 7);
        for (int i = 1; i <= 4; ++i) store->SetInt("Car" + std::to_string(i), 3);
        store->DeleteKey("Gone");
        EXPECT_FALSE(store->Save());
        EXPECT_EQ(store->LastError(), "Saving settings to \"" + path +
                                          "\" failed (begin: database is locked); not saved: "
                                          "\"Car1\", \"Car2\", \"Car3\", \"Car4\" and 2 more keys");
        // The callback ran once, with the same text that LastError returns.
        EXPECT_EQ(told, std::vector<std::string>{store->LastError()});
        EXPECT_EQ(Reopen()->GetInt("TotalMoney"), 5);

        // Replaces the six pending changes, so the next message speaks of the removal of every key
        // instead of naming them.
        store->DeleteAll();
        EXPECT_FALSE(store->Save());
        EXPECT_NE(store->LastError().find("not saved: the removal of every key"), std::string::npos);
        // Written after the clear and still pending when the lock ends; the retry must carry out
        // the removal first and this write after it.
        store->SetInt("TotalMoney", 8);
    }
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->LastError(), "");
    // Two failed saves gave two messages; the save that worked gave none.
    EXPECT_EQ(told.size(), 2u);
    auto saved = Reopen();
    EXPECT_EQ(saved->GetInt("TotalMoney"), 8);
    // Gone and the old keys were removed by the retried clear, and no Car key came back from the
    // earlier failed save.
    EXPECT_EQ(saved->All().size(), 1u);
}

TEST_F(SettingsStoreFileTest, AReaderNeverCreatesOrChangesAnything) {
    {
        auto store = SettingsStore::OpenOrRecover(path, nullptr);
        store->SetInt("k", 1);
    }
    auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // Directory entries come in no fixed order, so they are sorted to make two listings
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto files = listing();
    // After an orderly close no log or shared-memory file is left beside the database.
    EXPECT_EQ(files, std::vector<std::string>{"settings.db"});
    const std::string bytes = ReadBytes(path);
    {
        auto copy = Reopen();
        EXPECT_FALSE(copy->Durable());
        EXPECT_EQ(copy->GetInt("k"), 1);
        copy->SetInt("k", 2);
        // On a store opened for reading, Save reports success although the file stays as it was;
        // the copy used when a file cannot be written returns false instead.
        EXPECT_TRUE(copy->Save());
    }
    EXPECT_EQ(listing(), files);
    EXPECT_EQ(ReadBytes(path), bytes);

    // While a game holds the file, a reader sees its last save.
    auto game = SettingsStore::OpenOrRecover(path, nullptr);
    game->SetInt("k", 3);
    game->Save();
    // The game's store is still open, so its last save may still be only in the write-ahead log,
    // and the reader has to find it there.
    EXPECT_EQ(Reopen()->GetInt("k"), 3);
}

TEST_F(SettingsStoreFileTest, ThroughASymbolicLinkTheFileItNamesIsSetAsideAndTheLinkStays) {
    const fs::path elsewhere = fs::path(dir) / "elsewhere";
    fs::create_directories(elsewhere);
    const std::string target = (elsewhere / "real.db").string();
    WriteBytes(target, "not a settings store");
    fs::create_symlink(target, path);

    std::string warning;
    auto store = SettingsStore::OpenOrRecover(path, &warning);
    ASSERT_TRUE(store->Durable()) << warning;
    EXPECT_TRUE(fs::is_symlink(path));
    // The link keeps its target name; what lies under that name is now the fresh file.
    EXPECT_EQ(fs::read_symlink(path), target);
    std::vector<std::string> aside;
    // The bad file is looked for beside the target and under the target's name: renaming the path
    // as given would have moved the link instead.
    for (const auto& e : fs::directory_iterator(elsewhere))
        if (e.path().filename().string().rfind("real.db.corrupt-", 0) == 0) aside.push_back(e.path().string());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), "not a settings store");
    EXPECT_NE(warning.find(aside[0]), std::string::npos) << warning;

    store->SetInt("k", 1);
    ASSERT_TRUE(store->Save());
    store.reset();
    EXPECT_TRUE(fs::is_symlink(path));
    // Read once through the link and once directly, to show that the save went into the target and
    // did not put a file in the link's place.
    EXPECT_EQ(Reopen()->GetInt("k"), 1);
    EXPECT_EQ(SettingsStore::OpenStrict(target, SettingsStore::Access::Read, nullptr)->GetInt("k"), 1);
}

TEST_F(SettingsStoreFileTest, MessagesStayOneLineWhateverThePathHolds) {
    const std::string odd = (fs::path(dir) / "two\nlines \"q\".db").string();
    WriteBytes(odd, "junk");
    std::string warning;
    SettingsStore::OpenOrRecover(odd, &warning);
    EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
    // In the message the line break appears as a backslash and an n, and each quote gets a
    // backslash, so the quoted path has a clear end.
    EXPECT_NE(warning.find("two\\nlines \\\"q\\\".db"), std::string::npos) << warning;
}

// Remembers an environment variable and puts it back at the end of the scope, so a test can change
// it without affecting the tests that follow in the same process.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name(name) {
        // Copied into a string because the pointer from getenv may stop being valid once the
        // variable is changed; an unset variable leaves saved without a value.
        if (const char* v = std::getenv(name)) saved = v;
    }
    ~ScopedEnv() {
        // A variable that was not set before is removed again, which is not the same as leaving it
        // set to an empty text.
        if (saved)
            setenv(name, saved->c_str(), 1);
        else
            unsetenv(name);
    }
    // Null removes the variable, so a table row can describe one that is not set at all.
    void Set(const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    // Only the pointer is kept, so the text must outlive the object; string literals do.
    const char* name;
    std::optional<std::string> saved;
};

TEST(SettingsPathTest, EnvironmentChoosesTheDefaultPath) {
    ScopedEnv prefs("CARPARK_PREFS"), data("XDG_DATA_HOME"), home("HOME");
    struct Case {
        const char* prefs;
        const char* data;
        const char* home;
        const char* expected;
    };
    // CARPARK_PREFS names the file itself. XDG_DATA_HOME is a folder that gets carpark/settings.db
    // added and is passed over when relative; after that the path is built under .local/share in
    // HOME.
    const Case cases[] = {
        {"/p/s.db", "/data", "/home/u", "/p/s.db"},
        {"", "/data", "/home/u", "/data/carpark/settings.db"},
        {nullptr, "/data", "/home/u", "/data/carpark/settings.db"},
        {nullptr, "relative", "/home/u", "/home/u/.local/share/carpark/settings.db"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/carpark/settings.db"},
    };
    for (const Case& c : cases) {
        // All three are set in each round, so nothing from the previous row or from the machine
        // running the test can decide the result.
        prefs.Set(c.prefs);
        data.Set(c.data);
        home.Set(c.home);
        EXPECT_EQ(DefaultSettingsPath(), c.expected);
    }
}

}  // namespace
}  // namespace carpark
