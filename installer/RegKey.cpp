/*
 * Reads text values from a registry store by opening a key, then converting the stored UTF-16
 * bytes to UTF-8.
 */
#include "RegKey.h"

#include "platform/Unicode.h"

namespace mendrel {

bool RegKey::open(platform::RegistryRoot root, const std::string& subkey) {
    // Zero stands for no open key. A failed open also drops the key held before, so a later
    // read_string fails rather than reading the old one.
    key_ = store_ != nullptr ? store_->find_key(root, platform::from_utf8(subkey)) : 0;
    return key_ != 0;
}

bool RegKey::read_string(const std::string& name, std::string& value) {
    value.clear();
    if (key_ == 0)
        return false;
    const auto stored = store_->get_value(key_, platform::from_utf8(name));
    if (!stored || stored->type != platform::REG_SZ || stored->data.size() % 2 != 0)
        return false;
    const std::u16string units =
        platform::utf16_from_bytes(stored->data, platform::ByteOrder::little_endian);
    const size_t end = units.find(u'\0');
    if (end == std::u16string::npos)
        return false;
    value = platform::to_utf8(platform::from_utf16(std::u16string_view(units).substr(0, end)));
    return true;
}

} // namespace mendrel
