#include "platform/store/settings_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <pwd.h>
#include <unistd.h>

#include <fcntl.h>  // AT_FDCWD

namespace carpark {

namespace fs = std::filesystem;

namespace {

// Marks our files in the SQLite header ("CPRK"). Files made by hand with the right table but no
// mark (0) are accepted too; another program's mark is not.
constexpr int kApplicationId = 0x4350524B;
constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kTable = "settings";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";
constexpr const char* kMemoryPath = ":memory:";

enum class Fault {
    None,
    Foreign,       // readable but not a settings store, or damaged: set aside in the game
    Inaccessible,  // cannot be opened or read right now (permissions, locks, I/O): leave it alone
};

struct OpenResult {
    Fault fault = Fault::None;
    std::string reason;
    sqlite3* db = nullptr;
    bool hasTable = false;
    std::map<std::string, std::variant<int, float, std::string>> values;
};

Fault Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Fault::Foreign;
        default:
            return Fault::Inaccessible;
    }
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc == SQLITE_OK; }
    int code() const { return rc; }
    sqlite3_stmt* get() const { return stmt; }

private:
    sqlite3_stmt* stmt = nullptr;
    int rc = SQLITE_OK;
};

// Reads one row, one column of text; returns the SQLite result code of the step.
int QueryText(sqlite3* db, const char* sql, std::string* out) {
    Statement st(db, sql);
    if (!st.ok()) return st.code();
    int rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st.get(), 0);
        *out = text ? reinterpret_cast<const char*>(text) : "";
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A row's value as the type it claims, or nothing when it does not fit (possible only in a file
// written by something else): such a key reads as absent.
bool DecodeRow(sqlite3_stmt* st, std::variant<int, float, std::string>* out) {
    const unsigned char* typeText = sqlite3_column_text(st, 1);
    if (!typeText) return false;
    std::string type = reinterpret_cast<const char*>(typeText);
    int valueType = sqlite3_column_type(st, 2);
    if (type == "int") {
        if (valueType != SQLITE_INTEGER) return false;
        sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
        *out = static_cast<int>(v);
        return true;
    }
    if (type == "float") {
        // SQLite stores a NaN as NULL, so a float row holding NULL is a NaN we wrote.
        if (valueType == SQLITE_NULL) {
            *out = std::numeric_limits<float>::quiet_NaN();
            return true;
        }
        if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) return false;
        double v = sqlite3_column_double(st, 2);
        if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return false;
        *out = static_cast<float>(v);
        return true;
    }
    if (type == "string") {
        if (valueType != SQLITE_TEXT) return false;
        const unsigned char* text = sqlite3_column_text(st, 2);
        int bytes = sqlite3_column_bytes(st, 2);
        *out = std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
        return true;
    }
    return false;
}

OpenResult Fail(OpenResult r, Fault fault, std::string reason) {
    sqlite3_close_v2(r.db);
    r.db = nullptr;
    r.fault = fault;
    r.reason = std::move(reason);
    r.values.clear();
    return r;
}

OpenResult FailSql(OpenResult r, int rc) {
    std::string reason = r.db ? sqlite3_errmsg(r.db) : sqlite3_errstr(rc);
    return Fail(std::move(r), Classify(rc), reason);
}

// Anything but an empty file or one with SQLite's header is turned away before SQLite opens it:
// SQLite would otherwise treat log files lying beside it as its own and remove them.
Fault CheckHeader(const std::string& path, std::string* reason) {
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return Fault::None;  // SQLite creates or reports it
    if (status.type() != fs::file_type::regular) {
        *reason = ec ? ec.message() : "it is not a regular file";
        return Fault::Inaccessible;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *reason = std::strerror(errno);
        return Fault::Inaccessible;
    }
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
    char head[sizeof kMagic] = {};
    in.read(head, sizeof head);
    if (in.gcount() == 0 && in.eof()) return Fault::None;  // an empty database
    if (in.gcount() != sizeof head || std::memcmp(head, kMagic, sizeof head) != 0) {
        *reason = "it is not an SQLite database";
        return Fault::Foreign;
    }
    return Fault::None;
}

// Opens the file and checks it is one of ours before anything is written; loads every row.
OpenResult OpenAndLoad(const std::string& path, bool create) {
    OpenResult r;
    if (path != kMemoryPath) {
        std::string reason;
        if (Fault fault = CheckHeader(path, &reason); fault != Fault::None)
            return Fail(std::move(r), fault, reason);
    }
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &r.db, flags, nullptr);
    if (rc != SQLITE_OK) return FailSql(std::move(r), rc);
    sqlite3_extended_result_codes(r.db, 1);
    sqlite3_busy_timeout(r.db, kBusyTimeoutMs);

    // The first read of the header tells a database from anything else.
    std::string text;
    rc = QueryText(r.db, "PRAGMA application_id", &text);
    if (rc != SQLITE_OK) return FailSql(std::move(r), rc);
    int appId = std::atoi(text.c_str());
    if (appId != 0 && appId != kApplicationId)
        return Fail(std::move(r), Fault::Foreign, "it belongs to another application");

    rc = QueryText(r.db, "PRAGMA quick_check", &text);
    if (rc != SQLITE_OK) return FailSql(std::move(r), rc);
    if (text != "ok") return Fail(std::move(r), Fault::Foreign, "it is corrupt (" + text + ")");

    {
        Statement st(r.db,
                     "SELECT type, name FROM sqlite_master WHERE substr(name, 1, 7) <> 'sqlite_'");
        if (!st.ok()) return FailSql(std::move(r), st.code());
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
            std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
            if (type != "table" || name != kTable)
                return Fail(std::move(r), Fault::Foreign, "it holds a " + type + " '" + name + "' of another layout");
            r.hasTable = true;
        }
        if (rc != SQLITE_DONE) return FailSql(std::move(r), rc);
    }
    if (!r.hasTable) return r;  // an empty database: the table is made by the first Save

    {
        Statement st(r.db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid");
        if (!st.ok()) return FailSql(std::move(r), st.code());
        std::string columns;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            if (!columns.empty()) columns += ",";
            columns += reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        }
        if (rc != SQLITE_DONE) return FailSql(std::move(r), rc);
        if (columns != "key,type,value")
            return Fail(std::move(r), Fault::Foreign, "its table 'settings' has other columns (" + columns + ")");
    }

    Statement st(r.db, "SELECT key, type, value FROM settings");
    if (!st.ok()) return FailSql(std::move(r), st.code());
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(st.get(), 0);
        std::variant<int, float, std::string> value;
        if (key && DecodeRow(st.get(), &value))
            r.values[std::string(reinterpret_cast<const char*>(key),
                                 static_cast<size_t>(sqlite3_column_bytes(st.get(), 0)))] = std::move(value);
    }
    if (rc != SQLITE_DONE) return FailSql(std::move(r), rc);
    return r;
}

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
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) {
        *err = errno;
        return false;
    }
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

// SQLite's companion files must travel with the main file: a leftover rollback journal would be
// played back into the fresh store that replaces it.
constexpr const char* kCompanions[] = {"", "-journal", "-wal", "-shm"};

// Moves the file (and its companions) to "<path>.corrupt-<stamp>[-N]". Returns the new name, or
// empty with *reason set.
std::string MoveAside(const std::string& path, std::string* reason) {
    const std::string base = path + ".corrupt-" + UtcStamp();
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        std::string target = n == 0 ? base : base + "-" + std::to_string(n);
        bool taken = false;
        for (const char* suffix : kCompanions) taken = taken || fs::exists(target + suffix, ec);
        if (taken) continue;
        int err = 0;
        if (!RenameNoReplace(path, target, &err)) {
            if (err == EEXIST) continue;
            *reason = std::strerror(err);
            return "";
        }
        for (const char* suffix : kCompanions) {
            if (!*suffix || !fs::exists(path + suffix, ec)) continue;
            if (!RenameNoReplace(path + suffix, target + suffix, &err)) {
                *reason = "moved it to '" + target + "' but not its file '" + path + suffix +
                          "' (" + std::strerror(err) + ")";
                return "";
            }
        }
        return target;
    }
    *reason = "no free name beside it";
    return "";
}

void MakeParentFolders(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty()) fs::create_directories(parent, ec);  // a failure shows up at open
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

struct SettingsStoreOpener {
    static std::unique_ptr<SettingsStore> Make(OpenResult&& r, const std::string& path) {
        std::unique_ptr<SettingsStore> store(new SettingsStore(r.db, path));
        store->values = std::move(r.values);
        store->hasTable = r.hasTable;
        return store;
    }
};

SettingsStore::SettingsStore(sqlite3* db, std::string path) : db(db), path(std::move(path)) {
    // Rollback journal (SQLite's default) with full syncs: a transaction is either all on disk
    // or rolled back at the next open.
    Exec(db, "PRAGMA synchronous=FULL");
}

SettingsStore::~SettingsStore() {
    Save();
    sqlite3_close_v2(db);
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() {
    OpenResult r = OpenAndLoad(kMemoryPath, true);
    if (r.fault != Fault::None) std::abort();  // an in-memory database cannot be foreign
    return SettingsStoreOpener::Make(std::move(r), kMemoryPath);
}

std::unique_ptr<SettingsStore> SettingsStore::OpenOrRecover(const std::string& path, std::string* warning) {
    std::string note;
    std::unique_ptr<SettingsStore> store;
    if (path == kMemoryPath) {
        store = OpenInMemory();
    } else {
        MakeParentFolders(path);
        OpenResult r = OpenAndLoad(path, true);
        if (r.fault == Fault::Foreign) {
            std::string why;
            std::string aside = MoveAside(path, &why);
            if (aside.empty()) {
                note = "Settings file " + Quoted(path) + " is not a valid settings store (" + r.reason +
                       ") and could not be moved aside: " + why + "; settings will not be saved this run";
            } else {
                note = "Settings file " + Quoted(path) + " is not a valid settings store (" + r.reason +
                       "); moved it to " + Quoted(aside) + " and started with empty settings";
                r = OpenAndLoad(path, true);
                if (r.fault != Fault::None)
                    note += "; the new file cannot be opened either (" + r.reason +
                            "), settings will not be saved this run";
            }
        } else if (r.fault == Fault::Inaccessible) {
            note = "Settings file " + Quoted(path) + " cannot be opened (" + r.reason +
                   "); settings will not be saved this run";
        }
        if (r.fault == Fault::None) {
            if (sqlite3_db_readonly(r.db, "main") == 1)
                note = "Settings file " + Quoted(path) + " is read-only; settings will not be saved";
            store = SettingsStoreOpener::Make(std::move(r), path);
        } else {
            store = OpenInMemory();
        }
    }
    if (warning) *warning = note;
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenStrict(const std::string& path, bool createIfMissing,
                                                         std::string* error) {
    std::string note;
    std::unique_ptr<SettingsStore> store;
    if (path == kMemoryPath) {
        store = OpenInMemory();
    } else {
        std::error_code ec;
        bool exists = fs::exists(path, ec);
        if (!exists && !createIfMissing) {
            note = "Settings file " + Quoted(path) + " does not exist";
        } else {
            if (!exists) MakeParentFolders(path);
            OpenResult r = OpenAndLoad(path, !exists);
            if (r.fault == Fault::Foreign)
                note = "Settings file " + Quoted(path) + " is not a valid settings store (" + r.reason + ")";
            else if (r.fault == Fault::Inaccessible)
                note = "Settings file " + Quoted(path) + " cannot be opened (" + r.reason + ")";
            else
                store = SettingsStoreOpener::Make(std::move(r), path);
        }
    }
    if (error) *error = note;
    return store;
}

int SettingsStore::GetInt(const std::string& key, int absent) const {
    auto it = values.find(key);
    if (it == values.end()) return absent;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : absent;
}

float SettingsStore::GetFloat(const std::string& key, float absent) const {
    auto it = values.find(key);
    if (it == values.end()) return absent;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : absent;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& absent) const {
    auto it = values.find(key);
    if (it == values.end()) return absent;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : absent;
}

template <typename T>
void SettingsStore::Set(const std::string& key, T value) {
    values[key] = std::move(value);
    deleted.erase(key);
    dirty.insert(key);
}

void SettingsStore::SetInt(const std::string& key, int value) { Set(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void SettingsStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool SettingsStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

void SettingsStore::DeleteKey(const std::string& key) {
    values.erase(key);
    dirty.erase(key);
    if (!clearAll) deleted.insert(key);
}

void SettingsStore::DeleteAll() {
    values.clear();
    dirty.clear();
    deleted.clear();
    clearAll = true;
}

void SettingsStore::Save() {
    if (!clearAll && dirty.empty() && deleted.empty()) return;
    auto fail = [this](const char* what) {
        lastError = "Saving settings to " + Quoted(path) + " failed (" + what + ": " + sqlite3_errmsg(db) + ")";
        if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    };
    if (!Exec(db, "BEGIN IMMEDIATE")) return fail("begin");
    if (!hasTable) {
        std::string mark = "PRAGMA application_id=" + std::to_string(kApplicationId);
        if (!Exec(db, kCreateTable) || !Exec(db, mark.c_str())) return fail("create table");
    }
    if (clearAll && !Exec(db, "DELETE FROM settings")) return fail("delete all");
    if (!deleted.empty()) {
        Statement st(db, "DELETE FROM settings WHERE key = ?1");
        if (!st.ok()) return fail("delete");
        for (const std::string& key : deleted) {
            sqlite3_bind_text(st.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(st.get()) != SQLITE_DONE) return fail("delete");
            sqlite3_reset(st.get());
        }
    }
    if (!dirty.empty()) {
        Statement st(db, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)");
        if (!st.ok()) return fail("write");
        for (const std::string& key : dirty) {
            const Value& value = values.at(key);
            sqlite3_bind_text(st.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (const int* i = std::get_if<int>(&value)) {
                sqlite3_bind_text(st.get(), 2, "int", -1, SQLITE_STATIC);
                sqlite3_bind_int64(st.get(), 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                sqlite3_bind_text(st.get(), 2, "float", -1, SQLITE_STATIC);
                sqlite3_bind_double(st.get(), 3, *f);  // exact: every float is a double
            } else {
                const std::string& s = std::get<std::string>(value);
                sqlite3_bind_text(st.get(), 2, "string", -1, SQLITE_STATIC);
                sqlite3_bind_text(st.get(), 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
            if (sqlite3_step(st.get()) != SQLITE_DONE) return fail("write");
            sqlite3_reset(st.get());
        }
    }
    if (!Exec(db, "COMMIT")) return fail("commit");
    hasTable = true;
    clearAll = false;
    dirty.clear();
    deleted.clear();
    lastError.clear();
}

std::vector<SettingsStore::Entry> SettingsStore::All() const {
    std::vector<Entry> all;
    all.reserve(values.size());
    for (const auto& [key, value] : values) {
        Type type = std::holds_alternative<int>(value)     ? Type::Int
                    : std::holds_alternative<float>(value) ? Type::Float
                                                           : Type::String;
        all.push_back(Entry{key, type, value});
    }
    return all;
}

const char* TypeName(SettingsStore::Type type) {
    switch (type) {
        case SettingsStore::Type::Int: return "int";
        case SettingsStore::Type::Float: return "float";
        case SettingsStore::Type::String: return "string";
    }
    return "?";
}

std::string DefaultSettingsPath() {
    const char* prefs = std::getenv("CARPARK_PREFS");
    if (prefs && *prefs) return prefs;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid by the base-directory rules and are ignored.
    if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/carpark/settings.db";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    if (home.empty()) return ".local/share/carpark/settings.db";
    return home + "/.local/share/carpark/settings.db";
}

}  // namespace carpark
