#pragma once
// The storage contract of the preferences: named int and string values, and
// the hooks that Prefs calls around loading, committing and resetting. A
// storage belongs to one Prefs (set_owner) and is deleted by it.
//
// The batch depth counts open batches of reads or writes; load and commit
// open one around their work on the user-interface thread.

#include <cstdint>
#include <memory>
#include <string>

class Prefs;

class PrefImp {
public:
    PrefImp() = default;
    virtual ~PrefImp() = default;
    PrefImp(const PrefImp&) = delete;
    PrefImp& operator=(const PrefImp&) = delete;

    // False when the value is absent or unreadable; value is then untouched.
    virtual bool get_int(const std::wstring& name, int32_t& value) = 0;
    virtual bool set_int(const std::wstring& name, int32_t value) = 0;
    virtual bool set_string(const std::wstring& name, const std::wstring& text) = 0;
    // Empty when absent.
    virtual std::wstring get_string(const std::wstring& name) = 0;

    // Always true.
    virtual bool begin_batch();
    // False when no batch is open.
    virtual bool end_batch();
    virtual bool in_batch();
    virtual bool before_reset();

    virtual void after_load() = 0;
    virtual void after_commit(uint32_t dirty_set) = 0;
    virtual void after_reset() = 0;
    virtual std::unique_ptr<PrefImp> clone() = 0;
    virtual void set_owner(Prefs* owner) = 0;

private:
    int32_t batch_depth_ = 0;
};
