#pragma once
// The generic part of a preferences object: its storage, the dirty set, and
// the load, commit and reset sequences over the abstract load, save and
// set_defaults of the concrete class.
//
// Bit n of the dirty set stands for preference number n (taken modulo 32): a
// set bit means the value in memory must be written by the next commit. The
// set is atomic because the plain setters that mark it run on any thread;
// load_all, commit and reset_to_defaults run on the user-interface thread.

#include "core/PrefImp.h"

#include <atomic>
#include <cstdint>
#include <memory>

class Prefs {
public:
    Prefs() = default;
    virtual ~Prefs() = default;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    virtual bool initialize(const wchar_t* base_path) = 0;
    // Null until set_storage.
    virtual PrefImp* get_storage();
    virtual void clear_dirty(int32_t bit);
    virtual uint32_t get_dirty_set();
    virtual bool is_dirty();
    virtual bool begin_update();
    // set_defaults, then every bit marked and committed.
    virtual void reset_to_defaults();
    // Writes what is marked; answers the result of closing the storage batch.
    virtual bool commit();
    virtual void mark_dirty(int32_t bit);
    virtual bool end_update();
    // load, the storage's after_load, and a commit of what load marked.
    virtual void load_all();
    virtual void load() = 0;
    virtual void save() = 0;
    virtual void set_defaults() = 0;
    // Deletes the current storage and owns the new one.
    virtual void set_storage(std::unique_ptr<PrefImp> storage);

protected:
    std::unique_ptr<PrefImp> storage_;

private:
    std::atomic<uint32_t> dirty_{0};
};
