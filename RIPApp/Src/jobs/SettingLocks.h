#pragma once
// Which setting kinds (0 to 40) an option model holds locked, as the merge of
// job settings asks it. The option model answers it.

#include <cstdint>

class SettingLocks {
public:
    virtual bool is_locked(int32_t kind) = 0;

protected:
    ~SettingLocks() = default;
};
