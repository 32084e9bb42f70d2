#pragma once
// The registry of this platform: one SQLite database of keys and typed values.
//
// Keys form a tree under a few roots; key and value names keep the case they
// were created with and are compared without case, as the Windows registry does.
// Values are raw bytes with a Win32 type (REG_SZ holds UTF-16LE text with its
// terminator, REG_DWORD four little-endian bytes), so the readers above see the
// same data a Windows registry would give them.
//
// Every write is one SQLite transaction, so the server, the installer and other
// programs can share the file and a crash never leaves half a value. A store is
// safe to use from several threads; its own mutex serialises the statements.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace platform {

enum class RegistryRoot : int64_t {
    classes_root = 1,
    current_user = 2,
    local_machine = 3,
    users = 4,
};

inline constexpr RegistryRoot HKEY_CLASSES_ROOT = RegistryRoot::classes_root;
inline constexpr RegistryRoot HKEY_CURRENT_USER = RegistryRoot::current_user;
inline constexpr RegistryRoot HKEY_LOCAL_MACHINE = RegistryRoot::local_machine;
inline constexpr RegistryRoot HKEY_USERS = RegistryRoot::users;

inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;

struct RegistryValue {
    uint32_t type = REG_NONE;
    std::vector<uint8_t> data;
};

// Raised when the database cannot be opened or its schema made.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RegistryStore {
public:
    // An open key. 0 is no key.
    using KeyId = int64_t;

    // Opens (creating when missing) the database file and its folder.
    explicit RegistryStore(const std::filesystem::path& file);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // The key at a "\"-separated path under a root, created with every missing
    // key on its path. An empty path is the root itself. 0 on failure.
    KeyId create_key(RegistryRoot root, std::wstring_view path);
    // The key at a path, or 0 when it does not exist.
    KeyId find_key(RegistryRoot root, std::wstring_view path);
    // Removes a key with its values and sub-keys; false when it does not exist.
    bool delete_key(RegistryRoot root, std::wstring_view path);

    bool set_value(KeyId key, std::wstring_view name, uint32_t type, std::span<const uint8_t> data);
    std::optional<RegistryValue> get_value(KeyId key, std::wstring_view name);
    bool delete_value(KeyId key, std::wstring_view name);
    std::vector<std::wstring> value_names(KeyId key);
    std::vector<std::wstring> subkey_names(KeyId key);

    const std::filesystem::path& file() const { return file_; }

    // The store every program part shares: the file named by VARONYX_REGISTRY,
    // else $XDG_CONFIG_HOME/varonyx/registry.db (~/.config when unset). Opened
    // on first use; throws RegistryError when it cannot be opened. Holders keep
    // the store alive after a reset.
    static std::shared_ptr<RegistryStore> process_store();
    // Drops the shared store so the next use opens it again from the
    // environment (tests give each case its own file).
    static void reset_process_store();
    static std::filesystem::path default_file();

private:
    class Statement;
    class Transaction;

    KeyId walk(RegistryRoot root, std::wstring_view path, bool create);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::recursive_mutex mutex_;
};

} // namespace platform
