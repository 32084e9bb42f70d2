#include "core/WinPrefImp.h"

WinPrefImp::WinPrefImp() {
    key_.open(platform::HKEY_LOCAL_MACHINE, settings_key);
}

bool WinPrefImp::get_int(const std::wstring& name, int32_t& value) {
    CriticalSectionLock guard(registry_lock_);
    int32_t read = value;
    if (!key_.get_value(name, read))
        return false;
    value = read;
    return true;
}

bool WinPrefImp::set_int(const std::wstring& name, int32_t value) {
    CriticalSectionLock guard(registry_lock_);
    return key_.set_value(name, value);
}

bool WinPrefImp::set_string(const std::wstring& name, const std::wstring& text) {
    CriticalSectionLock guard(registry_lock_);
    return key_.set_string(name, text);
}

std::wstring WinPrefImp::get_string(const std::wstring& name) {
    CriticalSectionLock guard(registry_lock_);
    std::wstring text;
    key_.get_string(name, text);
    return text;
}
