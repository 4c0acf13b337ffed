#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace carpark {

class StoreLock;

// The persistent key-value store of the game: typed keys (32-bit int, 32-bit float, string) kept
// in one SQLite table. Reads and writes go to an in-memory working copy, so a write is visible at
// once; Save() makes every change since the last Save durable in one transaction, with one disk
// sync (SQLite's write-ahead log, fully synchronous), so a process killed or a machine losing
// power at any moment leaves the file exactly as of its last completed Save. The destructor saves
// (an orderly end).
//
// One process writes a file at a time: a store open for writing holds the file's lock (see
// StoreLock), and every other process gets a copy that lives in memory. Every message below is one
// line that names the file.
class SettingsStore {
public:
    enum class Type { Int, Float, String };
    enum class Access { Read, Write };

    struct Entry {
        std::string key;
        Type type = Type::Int;
        std::variant<int, float, std::string> value;
    };

    // An empty store that lives in memory: saves succeed and keep nothing. Also what
    // Open*(":memory:") gives.
    static std::unique_ptr<SettingsStore> OpenInMemory();

    // The game's open: never fails, and *warning receives one message when the run cannot save
    // (otherwise it is cleared):
    // - a file that is not a settings store (not SQLite, another layout, damaged, a header SQLite
    //   cannot read or will not write) is renamed to "<file>.corrupt-<UTC time>" with its bytes
    //   kept and the game starts empty (through a symbolic link, the file it points to is renamed
    //   and the link stays);
    // - a file held by another process, or one that cannot be written (read-only file or folder,
    //   a lock held by another SQLite program), is read into a copy that lives in memory;
    // - a file that cannot be opened at all (not a regular file, no permission, a disk that is
    //   full or failing) is left alone and the game starts empty in memory.
    // Such a copy in memory keeps its changes pending: every Save fails, naming them.
    // Parent folders are created as needed.
    static std::unique_ptr<SettingsStore> OpenOrRecover(const std::string& path, std::string* warning);

    // The tools' open: reports any problem in *error and returns null, leaving the file as it is.
    // Read gives a copy in memory and never creates or changes anything; a missing file is an
    // error. Write holds the file like a game (a file another process holds is an error naming
    // it), creates it and its parent folders when missing, and checks that it can be written.
    static std::unique_ptr<SettingsStore> OpenStrict(const std::string& path, Access access, std::string* error);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key holding another type than the one asked for reads as absent, and so does a float that
    // is not finite (All() still shows it).
    int GetInt(const std::string& key, int absent = 0) const;
    float GetFloat(const std::string& key, float absent = 0) const;
    std::string GetString(const std::string& key, const std::string& absent = "") const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the changes since the last Save in one transaction; true when they are durable (or
    // the store lives in memory by choice). On failure the changes stay pending (a later Save
    // retries them), LastError() says what was not saved and why, and onSaveFailed is told the
    // same, except for a copy of a file the game could not write, whose open said so already.
    bool Save();
    const std::string& LastError() const { return lastError_; }
    std::function<void(const std::string&)> onSaveFailed;
    // Told after every Save that wrote changes to the file (a host that keeps files elsewhere copies it then).
    std::function<void()> onSaved;

    // False for a store that lives in memory (saves keep nothing, or fail for a copy).
    bool Durable() const { return db_ != nullptr; }

    // Every key, sorted by key.
    std::vector<Entry> All() const;

    const std::string& Path() const { return path_; }

private:
    using Value = std::variant<int, float, std::string>;

    SettingsStore(std::string path, std::map<std::string, Value> values);
    template <typename T>
    void Set(const std::string& key, T value);
    std::string WritePending();  // empty when written, else why not
    std::string PendingSummary() const;

    std::string path_;
    sqlite3* db_ = nullptr;            // null: the store lives in memory
    std::unique_ptr<StoreLock> lock_;  // held while db_ is open
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;    // written since the last Save
    std::set<std::string> deleted_;  // deleted since the last Save
    bool clearAll_ = false;          // DeleteAll since the last Save
    std::string unsaved_;            // why a copy of a file cannot be saved to it; empty otherwise
    std::string lastError_;

    friend struct SettingsStoreOpener;
};

const char* TypeName(SettingsStore::Type type);  // "int", "float", "string"

// $CARPARK_PREFS, else $XDG_DATA_HOME/carpark/settings.db, else ~/.local/share/carpark/settings.db.
std::string DefaultSettingsPath();

}  // namespace carpark
