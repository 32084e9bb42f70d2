#pragma once
// InterfacePtr<I>: holds one pointer to an IHvUnknown-derived interface and,
// while it is not null, one reference to it.
//
// Conventions built on it: an operation that takes an interface by value takes
// an InterfacePtr, whose copy holds a reference for the call; an operation that
// returns an interface returns it with a reference added, and the caller
// adopts it with InterfacePtr(p, false).
//
// A holder is used by one thread at a time, like any value; the referenced
// object's count is atomic.

#include <utility>

template <class I>
class InterfacePtr {
public:
    InterfacePtr() = default;
    InterfacePtr(std::nullptr_t) {}

    // Keeps p and adds a reference to it.
    InterfacePtr(I* p) : p_(p) {
        if (p_ != nullptr)
            p_->AddRef();
    }

    // Keeps p; adds a reference only when add_ref is set. With add_ref clear
    // the holder adopts a reference the caller already owns.
    InterfacePtr(I* p, bool add_ref) : p_(p) {
        if (add_ref && p_ != nullptr)
            p_->AddRef();
    }

    InterfacePtr(const InterfacePtr& other) : InterfacePtr(other.p_) {}
    InterfacePtr(InterfacePtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}

    ~InterfacePtr() { release(); }

    // A different pointer is stored and referenced before the old one is
    // released; the same pointer changes no count.
    InterfacePtr& operator=(I* p) {
        if (p != p_) {
            I* old = p_;
            p_ = p;
            if (p_ != nullptr)
                p_->AddRef();
            if (old != nullptr)
                old->Release();
        }
        return *this;
    }
    InterfacePtr& operator=(const InterfacePtr& other) { return *this = other.p_; }
    InterfacePtr& operator=(InterfacePtr&& other) noexcept {
        if (this != &other) {
            release();
            p_ = std::exchange(other.p_, nullptr);
        }
        return *this;
    }

    // Clears the holder before the Release, so that a destructor running
    // inside it never sees the holder still pointing at it.
    void release() {
        if (p_ != nullptr) {
            I* old = std::exchange(p_, nullptr);
            old->Release();
        }
    }

    // No reference added.
    I* get() const { return p_; }
    I* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // The object's face for interface J, adopted; empty when it has none.
    template <class J>
    InterfacePtr<J> query() const {
        if (p_ == nullptr)
            return {};
        return InterfacePtr<J>(static_cast<J*>(p_->QueryInterface(J::interface_name)), false);
    }

private:
    I* p_ = nullptr;
};
