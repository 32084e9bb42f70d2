#pragma once
// HvObject<T>: a concrete class T made reference counted. The count starts at
// 1, which belongs to the creator; the Release that brings it to 0 destroys the
// object on the releasing thread. The count is changed only atomically, so
// references may be taken and dropped from any thread; T guards its own state.
//
// T answers interface queries through a member
//     void* find_interface(const char* const& name);
// that returns the face for the name without adding a reference, or null.
// When T has several interface faces, each face's IHvUnknown slots reach this
// one count and this one query.

#include "foundation/IHvUnknown.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <utility>

// True only for this program's own IHvUnknown constant: another module's copy
// of the same text is not the root interface to us.
inline bool is_unknown_interface(const char* const& name) {
    return name == IHvUnknown::interface_name;
}

// True when name spells interface_name exactly (byte for byte, with case).
inline bool names_interface(const char* const& name, const char* interface_name) {
    return name != nullptr && std::strcmp(name, interface_name) == 0;
}

template <class T>
class HvObject final : public T {
public:
    template <class... Args>
    explicit HvObject(Args&&... args) : T(std::forward<Args>(args)...) {}

    HvObject(const HvObject&) = delete;
    HvObject& operator=(const HvObject&) = delete;

    void* QueryInterface(const char* const& name) override {
        void* face = T::find_interface(name);
        if (face != nullptr)
            AddRef();
        return face;
    }

    void AddRef() override { count_.fetch_add(1, std::memory_order_relaxed); }

    void Release() override {
        // acq_rel: every use of the object by other holders happens before
        // the destructor that the last Release runs.
        if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    // The current count; for tests and diagnostics only, as it may change at once.
    int32_t reference_count() const { return count_.load(std::memory_order_relaxed); }

private:
    ~HvObject() = default;

    std::atomic<int32_t> count_{1};
};
