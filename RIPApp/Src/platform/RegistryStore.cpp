/*
 * Keeps a Windows-style registry in two SQLite tables, one row per key and one per value, and
 * finds rows by a case-folded copy of the name. Callers first turn a root and a path into a row id
 * with create_key or find_key, then pass that id to the value and listing methods. Each of these
 * methods holds the store's mutex while it runs; those that write also open a Transaction, run
 * Statements inside it and report success only once it has committed. The instance shared by the
 * whole process is made on demand under a separate mutex.
 */
#include "RegistryStore.h"

#include "Unicode.h"

#include <sqlite3.h>

#include <cstdlib>

namespace platform {
namespace {

// How long a statement waits for another connection's lock before it gives up with SQLITE_BUSY: 30
// seconds.
constexpr int busy_timeout_ms = 30000;

// Runs on every open, so each statement must do no harm to a database that already has its rows.
// The roots are rows 1 to 4, the same numbers as RegistryRoot, which lets a root be cast straight
// to a row id. Values go with their key by cascade, but parent is no foreign key, so delete_key
// has to collect sub-keys itself.
const char* const schema = R"sql(
CREATE TABLE IF NOT EXISTS reg_keys (
    id     INTEGER PRIMARY KEY,
    parent INTEGER NOT NULL,
    name   TEXT NOT NULL,
    folded TEXT NOT NULL,
    UNIQUE (parent, folded)
);
CREATE TABLE IF NOT EXISTS reg_values (
    key    INTEGER NOT NULL REFERENCES reg_keys(id) ON DELETE CASCADE,
    name   TEXT NOT NULL,
    folded TEXT NOT NULL,
    type   INTEGER NOT NULL,
    data   BLOB NOT NULL,
    PRIMARY KEY (key, folded)
);
INSERT OR IGNORE INTO reg_keys (id, parent, name, folded) VALUES
    (1, 0, 'HKEY_CLASSES_ROOT', 'HKEY_CLASSES_ROOT'),
    (2, 0, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER'),
    (3, 0, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE'),
    (4, 0, 'HKEY_USERS', 'HKEY_USERS');
)sql";

// The form held in the folded columns. Stored rows depend on it: if the folding changed, existing
// names could no longer be found.
std::string folded_utf8(std::wstring_view name) {
    return to_utf8(fold_case(name));
}

// Empty parts are dropped, so "\A\\B\" gives A and B, and an empty path gives no parts. The views
// point into path and must not outlive its text.
std::vector<std::wstring_view> split_key_path(std::wstring_view path) {
    std::vector<std::wstring_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring_view::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        // After the last part end is path.size(), so start passes it and the loop ends.
        start = end + 1;
    }
    return parts;
}

} // namespace

// A prepared statement, finalised when it goes out of scope.
class RegistryStore::Statement {
public:
    // A failed prepare leaves stmt_ null. Binding is then refused by SQLite and step returns
    // SQLITE_ERROR, so callers need to check only the result of step.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    // Parameters count from 1, while the column readers below count from 0.
    Statement& bind(int i, int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement& bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite take its own copy. set_value needs that: its temporary
        // strings are gone before it calls step.
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, std::span<const uint8_t> v) {
        // A zero-length blob must still be a blob, not NULL.
        static const uint8_t empty = 0;
        // SQLite binds NULL for a null pointer, which an empty span may hold, and the data column
        // refuses NULL.
        sqlite3_bind_blob(stmt_, i, v.empty() ? &empty : v.data(), static_cast<int>(v.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return ok() ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    int64_t column_int(int i) { return sqlite3_column_int64(stmt_, i); }
    std::string column_text(int i) {
        // The text is fetched before its size, because this call may convert the value and so
        // change the byte count.
        const auto* p = sqlite3_column_text(stmt_, i);
        return p ? std::string(reinterpret_cast<const char*>(p),
                               static_cast<size_t>(sqlite3_column_bytes(stmt_, i)))
                 : std::string();
    }
    std::vector<uint8_t> column_blob(int i) {
        const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, i));
        const auto n = static_cast<size_t>(sqlite3_column_bytes(stmt_, i));
        // SQLite returns a null pointer for a zero-length blob, so null means empty data here.
        return p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// One write transaction. BEGIN IMMEDIATE takes the write lock at once, so two
// processes never deadlock upgrading read locks; the busy time-out waits for it.
class RegistryStore::Transaction {
public:
    // BEGIN can fail, for instance when the busy time-out runs out. Callers must check begun()
    // first, or their statements would each commit on their own.
    explicit Transaction(sqlite3* db) : db_(db) {
        begun_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Transaction() {
        // An early return without commit undoes everything written since BEGIN.
        if (begun_)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    bool begun() const { return begun_; }
    bool commit() {
        if (!begun_)
            return false;
        // Cleared first so that the destructor does not roll back again. A failed COMMIT can leave
        // the transaction open, which would make the next BEGIN fail, hence the explicit ROLLBACK
        // below.
        begun_ = false;
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

private:
    sqlite3* db_;
    bool begun_ = false;
};

RegistryStore::RegistryStore(const std::filesystem::path& file) : file_(file) {
    // A folder that cannot be made is not reported here; opening the database then fails and
    // raises the error.
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. It holds the message, so the
        // text is copied before the handle is closed.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw RegistryError("cannot open the registry " + file.string() + ": " + why);
    }
    sqlite3_busy_timeout(db_, busy_timeout_ms);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    Transaction tx(db_);
    char* error = nullptr;
    if (!tx.begun() || sqlite3_exec(db_, schema, nullptr, nullptr, &error) != SQLITE_OK ||
        !tx.commit()) {
        const std::string why = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        sqlite3_close(db_);
        db_ = nullptr;
        throw RegistryError("cannot prepare the registry " + file.string() + ": " + why);
    }
}

RegistryStore::~RegistryStore() {
    sqlite3_close(db_);
}

// Starts at the root's own row and uses each id it finds as the parent of the next part:
// "Software\App" under HKEY_CURRENT_USER looks up (2, "SOFTWARE"), then that row's id with "APP".
// It takes no lock and opens no transaction, so callers must hold mutex_, and create_key must wrap
// it to leave no half-made path behind.
RegistryStore::KeyId RegistryStore::walk(RegistryRoot root, std::wstring_view path, bool create) {
    KeyId key = static_cast<KeyId>(root);
    for (std::wstring_view part : split_key_path(path)) {
        const std::string folded = folded_utf8(part);
        if (create) {
            // For an existing key this changes nothing and still ends in SQLITE_DONE, so the first
            // spelling stays. The id comes from the SELECT below in both cases, since an ignored
            // insert produces none.
            Statement insert(db_, "INSERT OR IGNORE INTO reg_keys (parent, name, folded) "
                                  "VALUES (?, ?, ?)");
            if (insert.bind(1, key).bind(2, to_utf8(part)).bind(3, folded).step() != SQLITE_DONE)
                return 0;
        }
        Statement find(db_, "SELECT id FROM reg_keys WHERE parent = ? AND folded = ?");
        if (find.bind(1, key).bind(2, folded).step() != SQLITE_ROW)
            return 0;
        key = find.column_int(0);
    }
    return key;
}

RegistryStore::KeyId RegistryStore::create_key(RegistryRoot root, std::wstring_view path) {
    // Declared before tx, so it is released after it and a rollback still runs under the mutex.
    std::lock_guard lock(mutex_);
    Transaction tx(db_);
    if (!tx.begun())
        return 0;
    const KeyId key = walk(root, path, true);
    // An id whose commit failed would name no row, so 0 is returned instead.
    return key != 0 && tx.commit() ? key : 0;
}

RegistryStore::KeyId RegistryStore::find_key(RegistryRoot root, std::wstring_view path) {
    std::lock_guard lock(mutex_);
    return walk(root, path, false);
}

bool RegistryStore::delete_key(RegistryRoot root, std::wstring_view path) {
    std::lock_guard lock(mutex_);
    Transaction tx(db_);
    if (!tx.begun())
        return false;
    const KeyId key = walk(root, path, false);
    // An empty path leads to the root itself, which is refused so that the seeded rows stay.
    if (key == 0 || key == static_cast<KeyId>(root))
        return false;
    // Sub-keys first, found breadth-first; values go with their keys.
    Statement remove(db_, R"sql(
        WITH RECURSIVE tree(id) AS (
            SELECT ?1 UNION ALL SELECT k.id FROM reg_keys k JOIN tree t ON k.parent = t.id)
        DELETE FROM reg_keys WHERE id IN (SELECT id FROM tree))sql");
    return remove.bind(1, key).step() == SQLITE_DONE && tx.commit();
}

// Setting an existing name replaces its type and data but keeps its first spelling. An id that
// names no key breaks the foreign key, so step fails and the result is false.
bool RegistryStore::set_value(KeyId key, std::wstring_view name, uint32_t type,
                              std::span<const uint8_t> data) {
    std::lock_guard lock(mutex_);
    Transaction tx(db_);
    if (key == 0 || !tx.begun())
        return false;
    Statement put(db_, "INSERT INTO reg_values (key, name, folded, type, data) "
                       "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (key, folded) "
                       "DO UPDATE SET type = excluded.type, data = excluded.data");
    put.bind(1, key).bind(2, to_utf8(name)).bind(3, folded_utf8(name)).bind(4, int64_t{type});
    put.bind(5, data);
    return put.step() == SQLITE_DONE && tx.commit();
}

// A missing value, an unknown key and a failed statement all give nullopt.
std::optional<RegistryValue> RegistryStore::get_value(KeyId key, std::wstring_view name) {
    std::lock_guard lock(mutex_);
    Statement get(db_, "SELECT type, data FROM reg_values WHERE key = ? AND folded = ?");
    if (get.bind(1, key).bind(2, folded_utf8(name)).step() != SQLITE_ROW)
        return std::nullopt;
    return RegistryValue{static_cast<uint32_t>(get.column_int(0)), get.column_blob(1)};
}

bool RegistryStore::delete_value(KeyId key, std::wstring_view name) {
    std::lock_guard lock(mutex_);
    Transaction tx(db_);
    if (!tx.begun())
        return false;
    Statement remove(db_, "DELETE FROM reg_values WHERE key = ? AND folded = ?");
    if (remove.bind(1, key).bind(2, folded_utf8(name)).step() != SQLITE_DONE)
        return false;
    // Counts the rows of the DELETE just run; mutex_ keeps another thread's statement from coming
    // between. Deleting a name that is not there still commits, but returns false.
    const bool existed = sqlite3_changes(db_) > 0;
    return tx.commit() && existed;
}

std::vector<std::wstring> RegistryStore::value_names(KeyId key) {
    std::lock_guard lock(mutex_);
    std::vector<std::wstring> names;
    // Row ids grow with each insert, so names come in the order they were first set. Overwriting a
    // value keeps its place.
    Statement list(db_, "SELECT name FROM reg_values WHERE key = ? ORDER BY rowid");
    list.bind(1, key);
    while (list.step() == SQLITE_ROW)
        names.push_back(from_utf8(list.column_text(0)));
    return names;
}

// Lists direct children only, sorted by folded name so that case does not affect the order.
std::vector<std::wstring> RegistryStore::subkey_names(KeyId key) {
    std::lock_guard lock(mutex_);
    std::vector<std::wstring> names;
    Statement list(db_, "SELECT name FROM reg_keys WHERE parent = ? ORDER BY folded");
    list.bind(1, key);
    while (list.step() == SQLITE_ROW)
        names.push_back(from_utf8(list.column_text(0)));
    return names;
}

namespace {
// Guards only the shared pointer below; the store's statements have their own mutex.
std::mutex process_store_mutex;
std::shared_ptr<RegistryStore> process_store_instance;
} // namespace

// A variable that is set but empty counts as unset. With neither a configuration folder nor a home
// folder the file is /tmp/varonyx/registry.db.
std::filesystem::path RegistryStore::default_file() {
    if (const char* file = std::getenv("VARONYX_REGISTRY"); file && *file)
        return file;
    std::filesystem::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = std::filesystem::path(home) / ".config";
    else
        config = "/tmp";
    return config / "varonyx" / "registry.db";
}

std::shared_ptr<RegistryStore> RegistryStore::process_store() {
    std::lock_guard lock(process_store_mutex);
    // If the constructor throws, the pointer stays empty and the next call tries again.
    if (!process_store_instance)
        process_store_instance = std::make_shared<RegistryStore>(default_file());
    return process_store_instance;
}

void RegistryStore::reset_process_store() {
    std::lock_guard lock(process_store_mutex);
    process_store_instance.reset();
}

} // namespace platform
