#pragma once
// A fresh folder for each test of the settings store, with "settings.db" in it to be made.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/settings_store.h"

namespace carpark {

namespace fs = std::filesystem;

class SettingsStoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "carpark-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (fs::path(dir) / "settings.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // A copy of what the file holds now.
    std::unique_ptr<SettingsStore> Reopen() {
        std::string error;
        auto store = SettingsStore::OpenStrict(path, SettingsStore::Access::Read, &error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    static std::string ReadBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Files beside the store whose name starts with "settings.db.corrupt-".
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(dir)) {
            std::string name = e.path().filename().string();
            if (name.rfind("settings.db.corrupt-", 0) == 0) found.push_back(e.path().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    void MakeSqlite(const std::vector<std::string>& statements) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        for (const std::string& sql : statements)
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }

    std::string dir;
    std::string path;
};

// Another SQLite program in the middle of a write transaction on the file.
class ForeignWriter {
public:
    explicit ForeignWriter(const std::string& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    ~ForeignWriter() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace carpark
