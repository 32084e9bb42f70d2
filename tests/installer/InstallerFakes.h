#pragma once
// Fakes of the installer's services for tests that decide without real
// files: named files that exist, a version block per program, a lock that
// is free or held, and message boxes that are collected.

#include "InstallerServices.h"
#include "StartupChecks.h"

#include "platform/RegistryStore.h"
#include "platform/Unicode.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace installer_test {

// A string value's data as the store keeps REG_SZ: UTF-16LE, with its
// terminator unless told otherwise.
inline std::string string_value(const std::string& text, bool terminated = true) {
    std::u16string units = platform::to_utf16(platform::from_utf8(text));
    if (terminated)
        units.push_back(u'\0');
    return platform::utf16_to_bytes(units, platform::ByteOrder::little_endian);
}

// Sets the value "Path" under the server's key, as the server records it.
inline void store_path_value(platform::RegistryStore& store, const std::string& data,
                             uint32_t type = platform::REG_SZ) {
    const auto key =
        store.create_key(platform::HKEY_LOCAL_MACHINE, platform::from_utf8(mendrel::server_key));
    store.set_value(key, L"Path", type,
                    {reinterpret_cast<const uint8_t*>(data.data()), data.size()});
}

class FakeFiles final : public mendrel::FileSystem {
public:
    bool exists(const std::string& path) override { return files.count(path) != 0; }
    bool is_file(const std::string& path) override { return exists(path); }
    // Every move fails, and is counted.
    bool move_file(const std::string&, const std::string&) override {
        ++moves;
        return false;
    }
    bool move_folder(const std::string&, const std::string&) override {
        ++moves;
        return false;
    }
    void remove_empty_folder(const std::string&) override {}

    std::set<std::string> files;
    int moves = 0;
};

class FakeVersions final : public mendrel::VersionReader {
public:
    std::optional<mendrel::ProgramVersion> read(const std::string& program) override {
        const auto found = versions.find(program);
        return found != versions.end() ? std::optional(found->second) : std::nullopt;
    }

    std::map<std::string, mendrel::ProgramVersion> versions;
};

class FakeLock final : public mendrel::ProgramLock {
public:
    bool can_open_exclusively(const std::string&) override { return free; }
    bool free = true;
};

struct ShownBox {
    std::string text;
    std::string caption;
    friend bool operator==(const ShownBox&, const ShownBox&) = default;
};

class CollectedBoxes final : public mendrel::MessageBoxes {
public:
    void show(const std::string& text, const std::string& caption) override {
        shown.push_back({text, caption});
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const ShownBox& box : shown)
            result.push_back(box.text);
        return result;
    }

    std::vector<ShownBox> shown;
};

class FixedCurrentFolder final : public mendrel::CurrentFolder {
public:
    std::optional<std::string> get() override { return folder; }
    std::optional<std::string> folder;
};

} // namespace installer_test
