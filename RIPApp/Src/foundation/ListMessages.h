#pragma once
// The messages a ListManager<T> sends its listeners when its items change.
// Each list type has its own classes (ListManager<Job>::AddItemMessage is not
// ListManager<Printer>::AddItemMessage), so a receiver tells lists and kinds
// apart by dynamic_cast alone. Sender id 0, not pass-through; they own nothing.

#include "foundation/Message.h"

#include <cstdint>

enum class ListChange { add, change, remove };

// An item was added (add, read), changed (update, checkin) or removed (remove).
template <class T, ListChange kind>
class ListItemMessage final : public Message {
public:
    explicit ListItemMessage(int32_t item_id) : Message(0, false), item_id_(item_id) {}
    int32_t get_item_id() const { return item_id_; }

private:
    int32_t item_id_;
};

// The order of the list changed; the receiver reads it again.
template <class T>
class ListReorderMessage final : public Message {
public:
    ListReorderMessage() : Message(0, false) {}
};
