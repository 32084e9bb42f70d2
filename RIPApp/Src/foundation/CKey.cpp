/*
 * Reads and writes registry values under one key, held as a shared store plus a key number.
 * Opening sets both and closing clears both, so the other calls test only the store and answer
 * false on a closed key. Text goes in and out as little-endian UTF-16 bytes and integers as four
 * bytes, low byte first, whatever the machine's own order.
 */
#include "CKey.h"

#include "platform/Unicode.h"

#include <algorithm>

void CKey::open(platform::RegistryRoot root, const std::wstring& sub_key) {
    close();
    try {
        auto store = platform::RegistryStore::process_store();
        const auto key = store->create_key(root, sub_key);
        if (key == 0)
            throw open_failed;
        // Members are set only once the key exists, so a failed open leaves the object closed, its
        // earlier key gone too.
        store_ = std::move(store);
        key_ = key;
    } catch (const platform::RegistryError&) {
        throw open_failed;
    }
}

void CKey::close() {
    key_ = 0;
    store_.reset();
}

bool CKey::set_string(const std::wstring& name, const std::wstring& text) {
    if (!store_)
        return false;
    std::u16string units = platform::to_utf16(text);
    // The terminator is part of the stored data: "ab" becomes three units, six bytes.
    units.push_back(u'\0');
    const std::string bytes = platform::utf16_to_bytes(units, platform::ByteOrder::little_endian);
    return store_->set_value(key_, name, platform::REG_SZ,
                             {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

bool CKey::get_string(const std::wstring& name, std::wstring& text) {
    text.clear();
    if (!store_)
        return false;
    const auto value = store_->get_value(key_, name);
    if (!value)
        return false;
    std::u16string units =
        platform::utf16_from_bytes(value->data, platform::ByteOrder::little_endian);
    // Without a zero, find gives npos and min keeps the full length; units a, b, 0, c shrink to
    // two.
    units.resize(std::min(units.size(), units.find(u'\0')));
    text = platform::from_utf16(units);
    return true;
}

bool CKey::set_value(const std::wstring& name, int32_t value) {
    if (!store_)
        return false;
    const auto v = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                              static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    return store_->set_value(key_, name, platform::REG_DWORD, bytes);
}

bool CKey::get_value(const std::wstring& name, int32_t& value) {
    if (!store_)
        return false;
    const auto stored = store_->get_value(key_, name);
    if (!stored || stored->data.size() > 4)
        return false;
    // Shorter data fills the low bytes, as a read into a 4-byte buffer would.
    auto v = static_cast<uint32_t>(value);
    // Bytes the data lacks keep the caller's bits: with value 0x11223344 and data AA BB the result
    // is 0x1122BBAA, and empty data succeeds with value unchanged.
    for (size_t i = 0; i < stored->data.size(); ++i)
        v = (v & ~(0xFFu << (8 * i))) | (uint32_t{stored->data[i]} << (8 * i));
    value = static_cast<int32_t>(v);
    return true;
}

bool CKey::set_binary(const std::wstring& name, std::span<const uint8_t> data) {
    return store_ && store_->set_value(key_, name, platform::REG_BINARY, data);
}

bool CKey::get_binary(const std::wstring& name, std::vector<uint8_t>& data) {
    data.clear();
    if (!store_)
        return false;
    const auto value = store_->get_value(key_, name);
    if (!value)
        return false;
    data = value->data;
    return true;
}

bool CKey::delete_value(const std::wstring& name) {
    return store_ && store_->delete_value(key_, name);
}
