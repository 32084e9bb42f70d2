#pragma once
// ListCheckout<T>: a check-out of a ListManager<T> item as its holder keeps
// it, a move-only handle of the checked-out copy. The holder changes the copy
// through the handle and gives it back with the list's update, checkin,
// undo_checkout or remove for handles, each of which takes the handle: what
// the list does with the copy (adopts it, destroys it, or leaves it the list's
// own) is then the list's, and the handle is empty, whether the call returns
// or raises. A handle that still holds its copy when it goes (dropped, or left
// behind by an exception) undoes the check-out as undo_checkout does, so no
// path leaves the list's entry locked for good or pointing at a freed copy.
//
// A handle knows its list, which must outlive it; lists live until every
// thread that could hold one has ended. One thread uses a handle at a time;
// giving it back takes the list's lock. An empty handle (made empty, moved
// from, given back, or of an item checked out already) holds nothing and
// gives nothing back.

#include <cstddef>
#include <cstdint>
#include <utility>

template <class T>
class ListManager;

template <class T>
class ListCheckout {
public:
    ListCheckout() = default;
    ListCheckout(ListCheckout&& other) noexcept
        : list_(other.list_), id_(other.id_), copy_(std::exchange(other.copy_, nullptr)) {}
    // Gives back what this handle held, then takes other's copy.
    ListCheckout& operator=(ListCheckout&& other) noexcept {
        if (this != &other) {
            give_back();
            list_ = other.list_;
            id_ = other.id_;
            copy_ = std::exchange(other.copy_, nullptr);
        }
        return *this;
    }
    ListCheckout(const ListCheckout&) = delete;
    ListCheckout& operator=(const ListCheckout&) = delete;
    ~ListCheckout() { give_back(); }

    T* get() const { return copy_; }
    T& operator*() const { return *copy_; }
    T* operator->() const { return copy_; }
    explicit operator bool() const { return copy_ != nullptr; }
    friend bool operator==(const ListCheckout& checkout, std::nullptr_t) {
        return checkout.copy_ == nullptr;
    }

    // The id the copy was checked out under.
    int32_t id() const { return id_; }
    // Undoes the check-out now; the handle is empty.
    void reset() { give_back(); }

private:
    friend class ListManager<T>;

    // Adopts copy, the one list's checkout handed out for id (may be null).
    ListCheckout(ListManager<T>& list, int32_t id, T* copy) : list_(&list), id_(id), copy_(copy) {}

    // undo_checkout, never raising: a copy the list refuses (its entry gone)
    // is destroyed by the list, unless the list holds that very pointer.
    void give_back() noexcept {
        if (copy_ == nullptr)
            return;
        try {
            list_->undo_checkout(id_, copy_);
        } catch (...) {
        }
        copy_ = nullptr;
    }

    ListManager<T>* list_ = nullptr;
    int32_t id_ = 0;
    T* copy_ = nullptr;
};
