#pragma once
// The preference storage over the registry: named values under the server's
// settings key in HKEY_LOCAL_MACHINE. Every value access holds the registry
// lock, so any thread may read and write.

#include "core/PrefImp.h"
#include "foundation/CKey.h"
#include "foundation/CriticalSection.h"

#include <string>

class WinPrefImp : public PrefImp {
public:
    static constexpr const wchar_t* settings_key =
        L"SOFTWARE\\Brenlow Vistrel Graphics\\Varonyx Professional Server\\Settings";

    // Opens the settings key, creating it when missing; throws CKey::open_failed
    // when it can be neither opened nor created.
    WinPrefImp();

    // False when absent or holding more than 4 bytes.
    bool get_int(const std::wstring& name, int32_t& value) override;
    bool set_int(const std::wstring& name, int32_t value) override;
    bool set_string(const std::wstring& name, const std::wstring& text) override;
    std::wstring get_string(const std::wstring& name) override;

protected:
    CriticalSection registry_lock_;

private:
    CKey key_;
};
