#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace carpark {

// The persistent key-value store of the game: typed keys (32-bit int, 32-bit float, string) kept
// in one SQLite table. Reads and writes go to an in-memory working copy, so a write is visible at
// once; Save() makes every change since the last Save durable in one transaction, so a process
// killed at any moment leaves the file exactly as of its last Save. The destructor saves (an
// orderly end). Opening never writes to the file; only Save does.
class SettingsStore {
public:
    enum class Type { Int, Float, String };

    struct Entry {
        std::string key;
        Type type = Type::Int;
        std::variant<int, float, std::string> value;
    };

    // An empty store backed by a private in-memory database (the same path as a file-backed
    // store, minus durability). Also what Open*(":memory:") gives.
    static std::unique_ptr<SettingsStore> OpenInMemory();

    // The game's open: never fails. A file that is not a settings store (not SQLite, another
    // layout, corrupt) is renamed to "<path>.corrupt-<UTC time>" with its bytes kept and the game
    // starts empty; a file that cannot be opened at all (no permission, locked) is left alone and
    // the store runs in memory for this run. In both cases, and when the file is read-only,
    // *warning receives one message naming the file for the caller to log; otherwise it is
    // cleared. Parent folders are created as needed.
    static std::unique_ptr<SettingsStore> OpenOrRecover(const std::string& path, std::string* warning);

    // The tools' open: reports any problem in *error and returns null, leaving the file as it
    // is. A missing file is an error unless createIfMissing (then parent folders are created).
    static std::unique_ptr<SettingsStore> OpenStrict(const std::string& path, bool createIfMissing,
                                                     std::string* error);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key holding another type than the one asked for reads as absent.
    int GetInt(const std::string& key, int absent = 0) const;
    float GetFloat(const std::string& key, float absent = 0) const;
    std::string GetString(const std::string& key, const std::string& absent = "") const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the changes since the last Save in one transaction. On failure the changes stay
    // pending (a later Save retries them) and LastError() says why.
    void Save();
    const std::string& LastError() const { return lastError; }

    // Every key, sorted by key.
    std::vector<Entry> All() const;

    const std::string& Path() const { return path; }

private:
    using Value = std::variant<int, float, std::string>;

    SettingsStore(sqlite3* db, std::string path);
    template <typename T>
    void Set(const std::string& key, T value);

    sqlite3* db = nullptr;
    std::string path;
    std::map<std::string, Value> values;
    std::set<std::string> dirty;    // written since the last Save
    std::set<std::string> deleted;  // deleted since the last Save
    bool clearAll = false;          // DeleteAll since the last Save
    bool hasTable = false;          // the file already holds our table
    std::string lastError;

    friend struct SettingsStoreOpener;
};

const char* TypeName(SettingsStore::Type type);  // "int", "float", "string"

// $CARPARK_PREFS, else $XDG_DATA_HOME/carpark/settings.db, else ~/.local/share/carpark/settings.db.
std::string DefaultSettingsPath();

}  // namespace carpark
