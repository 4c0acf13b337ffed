#include "platform/store/settings_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <cfloat>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <pwd.h>
#include <unistd.h>

#include <fcntl.h>  // AT_FDCWD, AT_EACCESS

#include "platform/text/text_quote.h"
#include "platform/store/store_files.h"
#include "platform/store/store_lock.h"

namespace carpark {

namespace fs = std::filesystem;

namespace {

// Marks our files in the SQLite header ("CPRK"). Files made by hand with the right table but no
// mark (0) are accepted too; another program's mark is not.
constexpr int kApplicationId = 0x4350524B;
// Writers exclude one another through the lock file, so a wait is only ever for a reader or a
// checkpoint, which take milliseconds.
constexpr int kBusyTimeoutMs = 1000;
constexpr const char* kTable = "settings";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";
constexpr const char* kMemoryPath = ":memory:";

using Values = std::map<std::string, std::variant<int, float, std::string>>;

enum class Fault {
    None,
    Foreign,       // not a settings store we can use, whatever SQLite calls it: set aside in the game
    Inaccessible,  // cannot be opened or read right now (permissions, locks, the machine): leave it alone
    Unwritable,    // read, but cannot be written right now: the game runs on what was read
};

struct Loaded {
    Fault fault = Fault::None;
    std::string reason;
    sqlite3* db = nullptr;  // kept open for writing only
    Values values;
};

// Only what would stop any file here just as well leaves the file in place: a lock another
// program holds, a permission this process lacks, a disk that is full or fails to read or write.
// Every other failure is the bytes' own fault, however SQLite words it: a damaged header can give
// a plain SQLITE_ERROR ("unsupported file format"), a damaged record SQLITE_NOMEM, and a plain
// SQLITE_READONLY comes only after the file and its folder were found writable, so from a header
// that forbids writing.
Fault Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PROTOCOL:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_CANTOPEN:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_NOLFS: return Fault::Inaccessible;
        case SQLITE_READONLY: return rc == SQLITE_READONLY ? Fault::Foreign : Fault::Inaccessible;
        default: return Fault::Foreign;
    }
}

std::string ErrorText(sqlite3* db) { return OneLine(sqlite3_errmsg(db)); }

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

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

Loaded Fail(Loaded r, Fault fault, std::string reason) {
    sqlite3_close_v2(r.db);
    r.db = nullptr;
    r.fault = fault;
    r.reason = std::move(reason);
    r.values.clear();
    return r;
}

Loaded FailSql(Loaded r, int rc) {
    std::string reason = r.db ? ErrorText(r.db) : OneLine(sqlite3_errstr(rc));
    return Fail(std::move(r), Classify(rc), reason);
}

// Anything but an empty file or one with SQLite's header is turned away before SQLite opens it:
// SQLite would otherwise treat log files lying beside it as its own and remove them.
Fault CheckHeader(const std::string& file, std::string* reason) {
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) return Fault::None;  // SQLite creates or reports it
    if (status.type() != fs::file_type::regular) {
        *reason = ec ? ec.message() : "it is not a regular file";
        return Fault::Inaccessible;
    }
    std::ifstream in(file, std::ios::binary);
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

// Checks that the open database is one of ours and loads every row.
Loaded Verify(Loaded r) {
    sqlite3_extended_result_codes(r.db, 1);
    sqlite3_busy_timeout(r.db, kBusyTimeoutMs);

    // The first read of the header tells a database from anything else.
    std::string text;
    int rc = QueryText(r.db, "PRAGMA application_id", &text);
    if (rc != SQLITE_OK) return FailSql(std::move(r), rc);
    int appId = std::atoi(text.c_str());
    if (appId != 0 && appId != kApplicationId)
        return Fail(std::move(r), Fault::Foreign, "it belongs to another application");

    // The full check: the quicker one passes an index that no longer matches its table, which the
    // first save would find. A store is a few pages, so this costs little.
    rc = QueryText(r.db, "PRAGMA integrity_check", &text);
    if (rc != SQLITE_OK) return FailSql(std::move(r), rc);
    if (text != "ok") return Fail(std::move(r), Fault::Foreign, "it is damaged: " + OneLine(text, 200));

    bool hasTable = false;
    {
        Statement st(r.db, "SELECT type, name FROM sqlite_master WHERE substr(name, 1, 7) <> 'sqlite_'");
        if (!st.ok()) return FailSql(std::move(r), st.code());
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
            std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
            if (type != "table" || name != kTable)
                return Fail(std::move(r), Fault::Foreign,
                            "it holds a " + OneLine(type, 40) + " " + QuoteText(name) + " of another layout");
            hasTable = true;
        }
        if (rc != SQLITE_DONE) return FailSql(std::move(r), rc);
    }
    if (!hasTable) return r;  // an empty database: a writer makes the table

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
            return Fail(std::move(r), Fault::Foreign,
                        "its table \"settings\" has other columns (" + OneLine(columns, 100) + ")");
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

Loaded OpenAndVerify(const std::string& name, int flags) {
    Loaded r;
    int rc = sqlite3_open_v2(name.c_str(), &r.db, flags, nullptr);
    if (rc != SQLITE_OK) return FailSql(std::move(r), rc);
    return Verify(std::move(r));
}

// "file:" URI of a path, for SQLite's URI parameters.
std::string FileUri(const std::string& file) {
    std::string uri = "file:";
    for (unsigned char c : file) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            uri += buf;
        }
    }
    return uri;
}

// Why this process cannot write the file (or make its companions beside it), or empty.
std::string WriteProblem(const std::string& file) {
    std::error_code ec;
    if (fs::exists(file, ec) && faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return std::strerror(errno);
    std::string folder = fs::path(file).parent_path().string();
    if (faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK, AT_EACCESS) != 0)
        return std::string("its folder: ") + std::strerror(errno);
    return "";
}

// Opens the file and checks it is one of ours before anything is written; loads every row. A
// writer keeps the connection; a reader closes it, so a copy never holds the file.
Loaded Load(const std::string& file, SettingsStore::Access access) {
    std::string reason;
    if (Fault fault = CheckHeader(file, &reason); fault != Fault::None) return Fail(Loaded{}, fault, reason);
    if (access == SettingsStore::Access::Write) return OpenAndVerify(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // A reader of a write-ahead-log database makes SQLite's companion files: opened read-write,
    // SQLite removes them again when it closes. Where they cannot be removed (a file or folder
    // we cannot write) the file is read as immutable, which makes nothing; no one can be writing
    // it there but its owner.
    Loaded r = WriteProblem(file).empty()
                   ? OpenAndVerify(file, SQLITE_OPEN_READWRITE)
                   : OpenAndVerify(FileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    sqlite3_close_v2(r.db);
    r.db = nullptr;
    return r;
}

// Makes an open store ready for saves: SQLITE_OK, or the failing code with *why. The write-ahead
// log with full syncs makes a save one disk sync and keeps every completed save through a crash or
// a power loss. SQLite copies the log back into the file when the store closes and, between, once every
// thousand pages written (that save and the next cost two or three syncs more). Where the file
// system cannot share memory between processes SQLite keeps its rollback journal, as safe at a
// few syncs more. The first write happens here, so a file that cannot be written (read-only file
// or folder, another program's lock) is known before the run.
int PrepareForWriting(sqlite3* db, std::string* why) {
    std::string mode;
    int rc = QueryText(db, "PRAGMA journal_mode=WAL", &mode);
    if (rc == SQLITE_OK && !Exec(db, "PRAGMA synchronous=FULL")) rc = sqlite3_extended_errcode(db);
    if (rc == SQLITE_OK) {
        const std::string mark = "PRAGMA application_id=" + std::to_string(kApplicationId);
        if (Exec(db, "BEGIN IMMEDIATE") && Exec(db, kCreateTable) && Exec(db, mark.c_str()) && Exec(db, "COMMIT"))
            return SQLITE_OK;
        rc = sqlite3_extended_errcode(db);
    }
    *why = ErrorText(db);  // before a rollback clears it
    if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    return rc;
}

// The writer's load: the file opened, checked, loaded and ready for saves. A file that cannot be
// written for a reason of its own is Foreign like any other bad file, and one that cannot be
// written now is Unwritable; both keep what was read.
Loaded LoadForWriting(const std::string& file) {
    Loaded r = Load(file, SettingsStore::Access::Write);
    if (r.fault != Fault::None) return r;
    std::string why;
    const int rc = PrepareForWriting(r.db, &why);
    if (rc == SQLITE_OK) return r;
    const Fault fault = Classify(rc);
    r.reason = fault == Fault::Foreign ? "it cannot be written: " + why : why;
    r.fault = fault == Fault::Foreign ? fault : Fault::Unwritable;
    sqlite3_close_v2(r.db);
    r.db = nullptr;
    return r;
}

std::string Names(const std::string& path) { return "Settings file " + QuoteText(path); }

// What is wrong with a file that did not load, or empty when it loaded.
std::string LoadProblem(const std::string& path, const Loaded& r) {
    switch (r.fault) {
        case Fault::None: return "";
        case Fault::Foreign: return Names(path) + " is not a valid settings store (" + r.reason + ")";
        case Fault::Inaccessible: return Names(path) + " cannot be opened (" + r.reason + ")";
        case Fault::Unwritable: return Names(path) + " cannot be written (" + r.reason + ")";
    }
    return "";
}

}  // namespace

struct SettingsStoreOpener {
    static std::unique_ptr<SettingsStore> Make(const std::string& path, Values values) {
        return std::unique_ptr<SettingsStore>(new SettingsStore(path, std::move(values)));
    }

    // The writer's open shared by the game and the tools. Returns the store with *problem empty,
    // or with *problem set a store in memory (the game runs on it) holding what could be read.
    // *note receives what the game did to a bad file.
    static std::unique_ptr<SettingsStore> OpenWriter(const std::string& path, bool recover, std::string* note,
                                                     std::string* problem) {
        const std::string file = ResolveLinks(path);
        MakeParentFolders(file);
        auto lock = std::make_unique<StoreLock>();
        std::string detail;
        switch (lock->Take(file + ".lock", &detail)) {
            case StoreLock::Result::Held:
                *problem = Names(path) + " is in use by " + detail;
                return ReadCopy(path, file, *problem);
            case StoreLock::Result::Failed:
                *problem = Names(path) + " cannot be written (" + OneLine(detail) + ")";
                return ReadCopy(path, file, *problem);
            case StoreLock::Result::Taken: break;
        }
        if (std::string why = WriteProblem(file); !why.empty()) {
            *problem = Names(path) + " cannot be written (" + why + ")";
            return ReadCopy(path, file, *problem);
        }
        Loaded r = LoadForWriting(file);
        bool carried = false;  // settings read from a file set aside go on in the fresh store
        if (r.fault == Fault::Foreign && recover) {
            std::string why;
            std::string aside = MoveAside(file, &why);
            if (aside.empty()) {
                *problem = LoadProblem(path, r) + " and could not be moved aside (" + OneLine(why) + ")";
                return Unsaved(path, std::move(r.values), *problem);
            }
            // A header that forbids writing hides nothing: what could be read goes on.
            Values held = std::move(r.values);
            carried = !held.empty();
            *note = LoadProblem(path, r) + "; moved it to " + QuoteText(aside) + " and started with " +
                    (carried ? "the " + std::to_string(held.size()) + " settings read from it" : "empty settings");
            r = LoadForWriting(file);
            r.values.merge(held);
        }
        if (r.fault != Fault::None) {
            *problem = LoadProblem(path, r);
            return Unsaved(path, std::move(r.values), *problem);
        }
        auto store = Make(path, std::move(r.values));
        store->db_ = r.db;
        store->lock_ = std::move(lock);
        if (carried) {  // saved at once, as any other change would be
            for (const auto& [key, value] : store->values_) store->dirty_.insert(key);
            store->Save();
        }
        return store;
    }

    // A copy in memory of a file the game cannot write: its changes stay pending, and every save
    // says they were not saved and why.
    static std::unique_ptr<SettingsStore> Unsaved(const std::string& path, Values values, const std::string& why) {
        auto store = Make(path, std::move(values));
        store->unsaved_ = why;
        return store;
    }

    // What a game that cannot write the file starts with: its settings as they are, or nothing.
    static std::unique_ptr<SettingsStore> ReadCopy(const std::string& path, const std::string& file,
                                                   const std::string& why) {
        if (Missing(file)) return Unsaved(path, {}, why);
        Loaded r = Load(file, SettingsStore::Access::Read);
        return Unsaved(path, std::move(r.values), why);
    }
};

SettingsStore::SettingsStore(std::string path, std::map<std::string, Value> values)
    : path_(std::move(path)), values_(std::move(values)) {}

SettingsStore::~SettingsStore() {
    onSaveFailed = nullptr;  // whoever listened may be gone by now
    Save();
    sqlite3_close_v2(db_);
    lock_.reset();  // after the file is closed
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() { return SettingsStoreOpener::Make(kMemoryPath, {}); }

std::unique_ptr<SettingsStore> SettingsStore::OpenOrRecover(const std::string& path, std::string* warning) {
    std::string note, problem;
    std::unique_ptr<SettingsStore> store = path == kMemoryPath
                                               ? OpenInMemory()
                                               : SettingsStoreOpener::OpenWriter(path, true, &note, &problem);
    if (!problem.empty()) {
        if (!note.empty()) note += "; ";
        note += problem + "; settings will not be saved this run";
    }
    if (warning) *warning = note;
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenStrict(const std::string& path, Access access, std::string* error) {
    std::string problem;
    std::unique_ptr<SettingsStore> store;
    if (path == kMemoryPath) {
        store = OpenInMemory();
    } else if (access == Access::Write) {
        std::string note;
        store = SettingsStoreOpener::OpenWriter(path, false, &note, &problem);
    } else {
        const std::string file = ResolveLinks(path);
        if (Missing(file)) {
            problem = "no settings file at " + QuoteText(path);
        } else {
            Loaded r = Load(file, Access::Read);
            problem = LoadProblem(path, r);
            if (problem.empty()) store = SettingsStoreOpener::Make(path, std::move(r.values));
        }
    }
    if (!problem.empty()) store.reset();
    if (error) *error = problem;
    return store;
}

int SettingsStore::GetInt(const std::string& key, int absent) const {
    auto it = values_.find(key);
    if (it == values_.end()) return absent;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : absent;
}

float SettingsStore::GetFloat(const std::string& key, float absent) const {
    auto it = values_.find(key);
    if (it == values_.end()) return absent;
    // A NaN (stored as NULL) or an infinity is no setting any reader can use.
    const float* v = std::get_if<float>(&it->second);
    return v && std::isfinite(*v) ? *v : absent;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& absent) const {
    auto it = values_.find(key);
    if (it == values_.end()) return absent;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : absent;
}

template <typename T>
void SettingsStore::Set(const std::string& key, T value) {
    values_[key] = std::move(value);
    deleted_.erase(key);
    dirty_.insert(key);
}

void SettingsStore::SetInt(const std::string& key, int value) { Set(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void SettingsStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool SettingsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void SettingsStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    dirty_.erase(key);
    if (!clearAll_) deleted_.insert(key);
}

void SettingsStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    deleted_.clear();
    clearAll_ = true;
}

bool SettingsStore::Save() {
    if (!clearAll_ && dirty_.empty() && deleted_.empty()) return true;
    if (!unsaved_.empty()) {
        // The open has said so already; the changes stay pending, so the end of a run can name them.
        lastError_ = unsaved_ + "; not saved: " + PendingSummary();
        return false;
    }
    if (db_) {
        if (std::string why = WritePending(); !why.empty()) {
            lastError_ = "Saving settings to " + QuoteText(path_) + " failed (" + why +
                         "); not saved: " + PendingSummary();
            if (onSaveFailed) onSaveFailed(lastError_);
            return false;
        }
    }
    clearAll_ = false;
    dirty_.clear();
    deleted_.clear();
    lastError_.clear();
    if (db_ && onSaved) onSaved();
    return true;
}

std::string SettingsStore::WritePending() {
    std::string why;
    auto fail = [&](const char* step) {
        why = std::string(step) + ": " + ErrorText(db_);
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        return why;
    };
    if (!Exec(db_, "BEGIN IMMEDIATE")) return fail("begin");
    if (clearAll_ && !Exec(db_, "DELETE FROM settings")) return fail("delete all");
    if (!deleted_.empty()) {
        Statement st(db_, "DELETE FROM settings WHERE key = ?1");
        if (!st.ok()) return fail("delete");
        for (const std::string& key : deleted_) {
            sqlite3_bind_text(st.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(st.get()) != SQLITE_DONE) return fail("delete");
            sqlite3_reset(st.get());
        }
    }
    if (!dirty_.empty()) {
        Statement st(db_, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)");
        if (!st.ok()) return fail("write");
        for (const std::string& key : dirty_) {
            const Value& value = values_.at(key);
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
    if (!Exec(db_, "COMMIT")) return fail("commit");
    return "";
}

// "the removal of every key, "CarID", "TotalMoney" and 3 more keys"
std::string SettingsStore::PendingSummary() const {
    std::set<std::string> keys = dirty_;
    keys.insert(deleted_.begin(), deleted_.end());
    std::string text = clearAll_ ? "the removal of every key" : "";
    constexpr size_t kNamed = 4;
    size_t named = 0;
    for (const std::string& key : keys) {
        if (named == kNamed) break;
        if (!text.empty()) text += ", ";
        text += QuoteText(key.size() > 60 ? key.substr(0, 60) + "..." : key);
        ++named;
    }
    if (keys.size() > named) text += " and " + std::to_string(keys.size() - named) + " more keys";
    return text;
}

std::vector<SettingsStore::Entry> SettingsStore::All() const {
    std::vector<Entry> all;
    all.reserve(values_.size());
    for (const auto& [key, value] : values_) {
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
