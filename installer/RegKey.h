#pragma once
// A key of the registry store, held for reading: open a subkey of a root key,
// read a string value. The store stays the caller's; it must outlive the key.

#include "platform/RegistryStore.h"

#include <string>

namespace mendrel {

class RegKey {
public:
    // store null: every open fails.
    explicit RegKey(platform::RegistryStore* store) : store_(store) {}

    // Whether the key exists; it is never created.
    bool open(platform::RegistryRoot root, const std::string& subkey);
    // Empties value first. True only for a string value (REG_SZ) whose data
    // holds its terminator; value is then its text up to the terminator. A
    // value of another type, or one cut short of its terminator, is not
    // taken as a string.
    bool read_string(const std::string& name, std::string& value);

private:
    platform::RegistryStore* store_;
    platform::RegistryStore::KeyId key_ = 0;
};

} // namespace mendrel
