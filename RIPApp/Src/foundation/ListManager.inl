// The body of ListManager<T>; included by ListManager.h only.

#include "foundation/ArchiveValues.h"
#include "foundation/osl_exception.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace list_manager_detail {

// format with "%s" the type's name as "class Name" (for class types) and "%d"
// the id, cut to 255 characters.
std::wstring error_text(const char* format, const std::type_info& type, bool is_class, int32_t id);

// Room reserved ahead of a read: a count from a file is not trusted, and the
// order grows on its own past this.
constexpr int32_t max_reserved_ids = 4096;

} // namespace list_manager_detail

template <class T>
void ListManager<T>::raise(const char* format, int32_t id) const {
    throw osl_logic_error(
        list_manager_detail::error_text(format, typeid(T), std::is_class_v<T>, id));
}

template <class T>
template <class M, class... Args>
void ListManager<T>::announce(const Args&... args) {
    ++change_marker_;
    for (IMessageDest* listener : listeners_)
        listener->put(new M(args...));
}

template <class T>
bool ListManager<T>::holds(const T* pointer) const {
    return std::any_of(entries_.begin(), entries_.end(), [pointer](const auto& kv) {
        return kv.second.item == pointer || kv.second.checked_out == pointer;
    });
}

template <class T>
void ListManager<T>::reject(const char* format, int32_t id, T*& copy) {
    // Destroying a pointer the list still holds would leave the list with a
    // dangling item or copy: such a pointer stays as it was.
    if (copy != nullptr && !holds(copy)) {
        delete copy;
        copy = nullptr;
    }
    raise(format, id);
}

template <class T>
void ListManager<T>::add_listener(IMessageDest* destination) {
    CriticalSectionLock guard(list_lock_);
    listeners_.push_back(destination);
}

template <class T>
void ListManager<T>::remove_listeners() {
    CriticalSectionLock guard(list_lock_);
    listeners_.clear();
}

template <class T>
typename ListManager<T>::Entry& ListManager<T>::find_id(int32_t id) {
    CriticalSectionLock guard(list_lock_);
    const auto found = entries_.find(id);
    if (found == entries_.end())
        raise("ListManager<%s>::find_id - item %d not found", id);
    return found->second;
}

template <class T>
void ListManager<T>::erase_id(int32_t id) {
    CriticalSectionLock guard(list_lock_);
    if (entries_.erase(id) == 0)
        raise("ListManager<%s>::erase_id - item %d not found", id);
    const auto at = std::find(order_.begin(), order_.end(), id);
    if (at != order_.end())
        order_.erase(at);
}

template <class T>
void ListManager<T>::add(int32_t id, T* item) {
    CriticalSectionLock guard(list_lock_);
    if (entries_.count(id) != 0) {
        delete item;
        raise("ListManager<%s>::add - item %d already in list", id);
    }
    order_.push_back(id);
    entries_[id].item = item;
    announce<AddItemMessage>(id);
}

template <class T>
T* ListManager<T>::get(int32_t id) {
    CriticalSectionLock guard(list_lock_);
    const auto found = entries_.find(id);
    if (found == entries_.end())
        return nullptr;
    try {
        return new T(*found->second.item);
    } catch (const osl_exception&) {
        return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

template <class T>
std::vector<int32_t> ListManager<T>::get_order() {
    CriticalSectionLock guard(list_lock_);
    return order_;
}

template <class T>
T* ListManager<T>::checkout(int32_t id) {
    CriticalSectionLock guard(list_lock_);
    Entry& entry = find_id(id);
    if (entry.checked_out != nullptr)
        return nullptr;
    entry.checked_out = new T(*entry.item);
    return entry.checked_out;
}

template <class T>
void ListManager<T>::update(int32_t id, T* copy) {
    CriticalSectionLock guard(list_lock_);
    Entry& entry = find_id(id);
    if (copy == nullptr || copy != entry.checked_out)
        raise("ListManager<%s>::update - invalid udpate, item %d", id);
    // Copied first, so that a failed copy leaves the published item alone.
    T* published = new T(*copy);
    delete entry.item;
    entry.item = published;
    announce<ChangeItemMessage>(id);
}

template <class T>
void ListManager<T>::checkin(int32_t id, T*& copy) {
    CriticalSectionLock guard(list_lock_);
    const auto found = entries_.find(id);
    if (found == entries_.end())
        reject("ListManager<%s>::find_id - item %d not found", id, copy);
    Entry& entry = found->second;
    if (copy == nullptr || copy != entry.checked_out)
        reject("ListManager<%s>::update - invalid checkin, item %d", id, copy);
    delete entry.item;
    entry.item = copy;
    entry.checked_out = nullptr;
    copy = nullptr;
    announce<ChangeItemMessage>(id);
}

template <class T>
void ListManager<T>::undo_checkout(int32_t id, T*& copy) {
    CriticalSectionLock guard(list_lock_);
    const auto found = entries_.find(id);
    if (found == entries_.end())
        reject("ListManager<%s>::find_id - item %d not found", id, copy);
    Entry& entry = found->second;
    if (copy == nullptr || copy != entry.checked_out)
        reject("ListManager<%s>::undo_checkout - invalid undo_checkout, item %d", id, copy);
    entry.checked_out = nullptr;
    delete copy;
    copy = nullptr;
}

template <class T>
void ListManager<T>::remove(int32_t id, T** copy) {
    CriticalSectionLock guard(list_lock_);
    Entry& entry = find_id(id);
    if (entry.checked_out != nullptr) {
        if (copy == nullptr || *copy != entry.checked_out)
            raise("ListManager<%s>::remove - cannot remove locked item %d", id);
        delete entry.checked_out;
        *copy = nullptr;
    }
    delete entry.item;
    erase_id(id);
    announce<RemoveItemMessage>(id);
}

template <class T>
ListCheckout<T> ListManager<T>::checkout_handle(int32_t id) {
    return hand_out(id, checkout(id));
}

template <class T>
void ListManager<T>::update(const ListCheckout<T>& copy) {
    if (copy.list_ != this)
        raise("ListManager<%s>::update - invalid udpate, item %d", copy.id_);
    update(copy.id_, copy.copy_);
}

template <class T>
void ListManager<T>::checkin(ListCheckout<T> copy) {
    if (copy.list_ != this)
        raise("ListManager<%s>::update - invalid checkin, item %d", copy.id_);
    checkin(copy.id_, copy.copy_);
}

template <class T>
void ListManager<T>::undo_checkout(ListCheckout<T> copy) {
    if (copy.list_ != this)
        raise("ListManager<%s>::undo_checkout - invalid undo_checkout, item %d", copy.id_);
    undo_checkout(copy.id_, copy.copy_);
}

template <class T>
void ListManager<T>::remove(ListCheckout<T> copy) {
    // An empty handle holds no right to the item, whoever holds it now.
    if (copy.list_ != this || copy.copy_ == nullptr)
        raise("ListManager<%s>::remove - cannot remove locked item %d", copy.id_);
    remove(copy.id_, &copy.copy_);
}

template <class T>
void ListManager<T>::move_to_front(int32_t id) {
    CriticalSectionLock guard(list_lock_);
    const auto at = std::find(order_.begin(), order_.end(), id);
    if (at == order_.end() || at == order_.begin())
        return;
    std::rotate(order_.begin(), at, at + 1);
    announce<ReorderListMessage>();
}

template <class T>
void ListManager<T>::mark_seen() {
    CriticalSectionLock guard(list_lock_);
    seen_marker_ = change_marker_;
}

template <class T>
bool ListManager<T>::changed_since_seen() {
    CriticalSectionLock guard(list_lock_);
    return change_marker_ != seen_marker_;
}

template <class T>
void ListManager<T>::clear() {
    CriticalSectionLock guard(list_lock_);
    for (auto& [id, entry] : entries_) {
        delete entry.item;
        delete entry.checked_out;
    }
    entries_.clear();
    order_.clear();
    listeners_.clear();
}

template <class T>
bool ListManager<T>::read_record(IHvArchive& archive, int32_t id, ListReadReport& report) {
    try {
        T* item = new T(archive);
        int32_t own_id = id;
        if constexpr (requires { item->get_id(); })
            own_id = item->get_id();
        add(own_id, item);
        ++report.added;
        if (own_id != id)
            report.rekeyed.emplace_back(id, own_id);
        return true;
    } catch (const osl_exception&) {
        // A damaged record or a duplicate id: that item is dropped.
    } catch (const std::exception&) {
    }
    return false;
}

template <class T>
void ListManager<T>::read(IHvArchive& archive, ListReadReport& report,
                          const std::function<bool()>& more) {
    CriticalSectionLock guard(list_lock_);
    report = ListReadReport();
    int32_t count = 0;
    archive >> count;
    report.claimed = count;
    if (count > 0)
        order_.reserve(order_.size() +
                       size_t(std::min(count, list_manager_detail::max_reserved_ids)));
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        archive >> id;
        read_record(archive, id, report);
    }
    report.cut_short = false;
    if (!more)
        return;
    try {
        while (more()) {
            int32_t id = 0;
            archive >> id;
            if (!read_record(archive, id, report))
                return;
            ++report.past_count;
        }
    } catch (const osl_exception&) {
        // The bytes after the count's records ended inside an id.
    }
}

template <class T>
void ListManager<T>::write(IHvArchive& archive) {
    CriticalSectionLock guard(list_lock_);
    archive << static_cast<int32_t>(order_.size());
    for (const int32_t id : order_) {
        archive << id;
        entries_.at(id).item->write(archive);
    }
}
