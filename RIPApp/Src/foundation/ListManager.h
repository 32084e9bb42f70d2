#pragma once
// ListManager<T>: a list of items keyed by 32-bit id, shared by the user
// interface and the server's threads. Nobody edits an item in place: a thread
// checks an item out (a private copy and the sole right to change it), edits
// the copy without any lock, and then publishes it (update), checks it back in
// or undoes the check-out. Every change goes to the listeners as a message.
//
// States of an item: free, or checked out (its entry's checked_out is not
// null). checkout: free -> checked out. checkin (the copy becomes the item),
// undo_checkout (the copy is dropped) and remove with the copy (the item goes):
// checked out -> free. update publishes and stays checked out. While checked
// out, get still copies the last published state and a second checkout
// answers null.
//
// Invariants: every id of the order has an entry and every entry's id is in
// the order once. The list owns its items; a checked-out copy belongs to its
// holder, and the list keeps its address only to recognise it. A holder that
// keeps its copy as a ListCheckout (checkout_handle) cannot lose it: the
// handle gives it back when it goes, and the operations that take a handle
// leave it empty.
//
// Locking: one re-entrant list lock guards every field; each operation takes
// it for its whole duration, so derived lists may call them while holding it.
// Items are copied and destroyed under the lock. Messages are put into the
// listeners under the lock, in the order the listeners were added: a listener
// must not block, and must stay alive until remove_listeners.
//
// T needs a copy constructor, a constructor from IHvArchive& (for read) and a
// destructor. Misuse raises osl_logic_error with texts that name the list's
// type as "class Name" and the id.

#include "foundation/CriticalSection.h"
#include "foundation/IHvArchive.h"
#include "foundation/IMessageDest.h"
#include "foundation/ListCheckout.h"
#include "foundation/ListMessages.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

// What ListManager::read found in a list of records, so that the list's owner
// can tell a list read whole from one that lost items (and keep its file
// before the next save makes the loss for good).
struct ListReadReport {
    int32_t claimed = 0; // the count the list gives
    int32_t added = 0;   // records read and added
    // Reading ended before the count's records were all read; true until they are.
    bool cut_short = true;
    // Set by the owner: the file went on after the last record.
    bool left_over = false;
    // Records read after the count ran out (a count damaged short).
    int32_t past_count = 0;
    // Records filed under an id that is not the item's own: {stored id, own id}.
    std::vector<std::pair<int32_t, int32_t>> rekeyed;

    // The file did not hold what its count says: it held more or less.
    bool lost_items() const {
        return cut_short || left_over || claimed < 0 || added < claimed || past_count > 0;
    }
};

template <class T>
class ListManager {
public:
    struct Entry {
        T* item = nullptr;        // owned by the list
        T* checked_out = nullptr; // the copy handed out by checkout, or null
    };

    using AddItemMessage = ListItemMessage<T, ListChange::add>;
    using ChangeItemMessage = ListItemMessage<T, ListChange::change>;
    using RemoveItemMessage = ListItemMessage<T, ListChange::remove>;
    using ReorderListMessage = ListReorderMessage<T>;

    ListManager() = default;
    // Does not destroy the items: the owner calls clear first.
    virtual ~ListManager() = default;
    ListManager(const ListManager&) = delete;
    ListManager& operator=(const ListManager&) = delete;

    void add_listener(IMessageDest* destination);
    // Called before the listeners go away (shut-down).
    void remove_listeners();

    // The entry of id; a missing id raises the find_id error. The reference
    // is valid while the caller holds the list lock and the entry stays.
    Entry& find_id(int32_t id);
    // Removes the entry and the id from the order; the caller has destroyed
    // the item. A missing id raises the erase_id error.
    void erase_id(int32_t id);

    // Adopts item (not null) under id at the end of the order. An id already
    // present destroys item and raises the add error.
    void add(int32_t id, T* item);
    // A new copy of the item, owned by the caller; null when the id is
    // missing or the copy fails.
    T* get(int32_t id);
    std::vector<int32_t> get_order();

    // A new copy that the caller holds until checkin, undo_checkout or
    // remove; null when the item is checked out already.
    T* checkout(int32_t id);
    // Publishes a copy of copy, the checked-out one, and keeps the check-out;
    // any other pointer raises the update error and stays the caller's.
    void update(int32_t id, T* copy);
    // copy, the checked-out one, becomes the item and the caller's pointer is
    // cleared. undo_checkout destroys copy instead and sends nothing.
    // A rejected copy (another pointer, or a missing id) is destroyed and the
    // caller's pointer cleared before the error is raised, unless the list
    // itself holds that pointer: then it is left as it was.
    void checkin(int32_t id, T*& copy);
    void undo_checkout(int32_t id, T*& copy);
    // Destroys the item. When it is checked out, *copy must be the checked-out
    // copy (else the remove error and nothing changes), which is destroyed and
    // cleared. copy may be null for an item that is not checked out.
    void remove(int32_t id, T** copy);

    // The check-out as a handle (ListCheckout.h), empty when the item is
    // checked out already; a missing id raises the find_id error.
    ListCheckout<T> checkout_handle(int32_t id);
    // update, checkin, undo_checkout and remove for a handle of this list,
    // with their errors; an empty handle, or one of another list, raises the
    // operation's error (that handle goes back to its own list). The handle
    // given to checkin, undo_checkout or remove is empty afterwards, whether
    // the call returns or raises; update leaves it holding its copy.
    void update(const ListCheckout<T>& copy);
    void checkin(ListCheckout<T> copy);
    void undo_checkout(ListCheckout<T> copy);
    void remove(ListCheckout<T> copy);

    // Moves id to the front when it is in the order and not first.
    void move_to_front(int32_t id);
    // Destroys every item and every checked-out copy and drops the listeners,
    // without messages: only when no holder still uses a copy.
    void clear();

    // The change marker counts the changes announced to the listeners;
    // mark_seen copies it into the seen marker, and changed_since_seen tells
    // whether a change was announced after that.
    void mark_seen();
    bool changed_since_seen();

    // Reads a count N, then N times an id and a T, each added as add does. A
    // record that fails to read or to add (a damaged record, a duplicate id)
    // is dropped and reading goes on; failing to read an id ends read with
    // that exception. An item that knows its own id (T::get_id) is added
    // under it when the stored id differs: everything the server does with an
    // item goes by the item's id. report says what was found, also when read
    // raises.
    //
    // Records follow one another with nothing between them, so a count that
    // was damaged (short, zero or negative) still leaves the records after it
    // where the reader finds them: given more (whether the archive holds
    // bytes still), read goes on past the count while it does, one id and T
    // at a time, and stops at the first that fails. A record's own length is
    // not stored, so after a record that fails inside, the next one cannot be
    // found: what follows is read as it comes and is dropped when it fails.
    void read(IHvArchive& archive, ListReadReport& report, const std::function<bool()>& more = {});
    // What read reads: the count, then per id in list order the id and the
    // item's record (T::write). The archive's failures pass out.
    void write(IHvArchive& archive);

protected:
    // Under the list lock: one new M(args...) to each listener; advances the
    // change marker.
    template <class M, class... Args>
    void announce(const Args&... args);
    [[noreturn]] void raise(const char* format, int32_t id) const;
    // Under the list lock: pointer is an item or a checked-out copy of the list.
    bool holds(const T* pointer) const;
    // Under the list lock: one T read and added as read adds it; false when
    // it was dropped.
    bool read_record(IHvArchive& archive, int32_t id, ListReadReport& report);
    // Under the list lock: checkin and undo_checkout's refusal of copy.
    [[noreturn]] void reject(const char* format, int32_t id, T*& copy);
    // A handle of copy, the copy checkout handed out for id (may be null).
    ListCheckout<T> hand_out(int32_t id, T* copy) { return ListCheckout<T>(*this, id, copy); }

    CriticalSection list_lock_;
    std::vector<int32_t> order_;
    std::map<int32_t, Entry> entries_;
    std::vector<IMessageDest*> listeners_;
    uint64_t change_marker_ = 0;
    uint64_t seen_marker_ = 0;
};

#include "foundation/ListManager.inl"
