#pragma once
// An open registry key with string and 32-bit values. Opening creates the key
// and every missing key on its path. A CKey has no lock of its own: its user
// serialises the calls.

#include "platform/RegistryStore.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CKey {
public:
    // Thrown by open when the key can be neither opened nor created.
    enum Error { open_failed = 1 };

    CKey() = default;
    ~CKey() { close(); }
    CKey(const CKey&) = delete;
    CKey& operator=(const CKey&) = delete;

    // Opens root\sub_key in the process's registry; throws CKey::open_failed.
    void open(platform::RegistryRoot root, const std::wstring& sub_key);
    void close();
    bool is_open() const { return key_ != 0; }

    // Stores text as REG_SZ with its terminator.
    bool set_string(const std::wstring& name, const std::wstring& text);
    // Empties text; false when the value does not exist; otherwise the value's
    // data up to its first zero character, whatever its type.
    bool get_string(const std::wstring& name, std::wstring& text);
    // Stores a REG_DWORD.
    bool set_value(const std::wstring& name, int32_t value);
    // False, leaving value unchanged, when the value does not exist or holds
    // more than 4 bytes.
    bool get_value(const std::wstring& name, int32_t& value);
    // Raw REG_BINARY data.
    bool set_binary(const std::wstring& name, std::span<const uint8_t> data);
    bool get_binary(const std::wstring& name, std::vector<uint8_t>& data);
    // False when the value does not exist.
    bool delete_value(const std::wstring& name);

private:
    std::shared_ptr<platform::RegistryStore> store_;
    platform::RegistryStore::KeyId key_ = 0;
};
