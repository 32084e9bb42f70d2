/*
 * A ring of owned messages passes from writers to readers under one mutex, with room counted in
 * units rather than messages. Writers measure a message, wait for room and store it; readers wait
 * for a message and take the oldest. Closing empties the ring and wakes both sides, so each waiter
 * tests open_ again once it holds the lock. Messages to be discarded are moved into locals that
 * outlive the lock.
 */
#include "MessageQueue.h"

#include "foundation/HvObject.h"
#include "foundation/ImageBandMessage.h"
#include "foundation/Message.h"
#include "foundation/osl_exception.h"

#include <algorithm>

namespace {

// A band takes a unit for each of its lines, any other message one.
size_t units_of(const Message& message) {
    const auto* band = dynamic_cast<const ImageBandMessage*>(&message);
    const int32_t units = band != nullptr ? band->get_line_count() : 1;
    // A band with no lines still counts as one, which keeps the number of messages within the
    // ring's slots.
    return units > 1 ? static_cast<size_t>(units) : 1;
}

} // namespace

MessageQueue::MessageQueue(int32_t capacity) : capacity_(capacity) {
    if (capacity < 1)
        throw osl_logic_error(L"MessageQueue::MessageQueue : invalid capacity");
    ring_.resize(static_cast<size_t>(capacity));
}

MessageQueue::~MessageQueue() = default; // the ring's slots destroy what is left

void* MessageQueue::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IMessageSource::interface_name))
        return static_cast<IMessageSource*>(this);
    if (names_interface(name, IMessageDest::interface_name))
        return static_cast<IMessageDest*>(this);
    return nullptr;
}

MessageQueue::Slot MessageQueue::take_front() {
    Slot message = std::move(ring_[read_index_]);
    read_index_ = (read_index_ + 1) % ring_.size();
    --count_;
    // The units are measured again on removal; the minimum keeps the unsigned total from wrapping
    // should a message now measure more than it did when stored.
    units_ -= std::min(units_, units_of(*message));
    // Writers may wait for different amounts of room: let each look again.
    if (writers_waiting_ > 0)
        not_full_.notify_all();
    return message;
}

std::vector<MessageQueue::Slot> MessageQueue::take_all() {
    std::vector<Slot> taken;
    taken.reserve(count_);
    while (count_ > 0)
        taken.push_back(take_front());
    units_ = 0;
    return taken;
}

bool MessageQueue::has_room_for(size_t units) const {
    // Every message takes a unit at least, so the ring never holds more
    // messages than the capacity.
    return count_ == 0 || units_ + units <= static_cast<size_t>(capacity_);
}

// Returns with the lock held, either because the units fit or because the queue closed, so the
// caller must test open_ before storing.
void MessageQueue::wait_for_room(std::unique_lock<std::mutex>& lock, size_t units) {
    if (has_room_for(units) || !open_)
        return;
    ++writers_waiting_;
    not_full_.wait(lock, [this, units] { return has_room_for(units) || !open_; });
    --writers_waiting_;
}

void MessageQueue::store(Slot message, size_t units) {
    ring_[write_index_] = std::move(message);
    write_index_ = (write_index_ + 1) % ring_.size();
    ++count_;
    units_ += units;
    // One message can satisfy only one reader, so waking one is enough.
    if (readers_inside_get_ > 0)
        not_empty_.notify_one();
}

Message* MessageQueue::get() {
    std::unique_lock lock(mutex_);
    if (count_ == 0 && open_) {
        ++readers_inside_get_;
        not_empty_.wait(lock, [this] { return count_ > 0 || !open_; });
        --readers_inside_get_;
    }
    // Messages are looked at before the open flag, so null comes only from a queue that is both
    // empty and closed.
    if (count_ == 0) // closed while empty
        return nullptr;
    return take_front().release();
}

int32_t MessageQueue::waiting_readers() {
    std::lock_guard lock(mutex_);
    return readers_inside_get_;
}

int32_t MessageQueue::waiting_writers() {
    std::lock_guard lock(mutex_);
    return writers_waiting_;
}

bool MessageQueue::has_messages() {
    std::lock_guard lock(mutex_);
    return count_ > 0;
}

void MessageQueue::close() {
    // Declared outside the inner block so that the messages are destroyed after the mutex is
    // released.
    std::vector<Slot> discarded;
    {
        std::lock_guard lock(mutex_);
        open_ = false;
        discarded = take_all();
        not_empty_.notify_all();
        not_full_.notify_all();
    }
}

void MessageQueue::open() {
    std::lock_guard lock(mutex_);
    open_ = true;
}

bool MessageQueue::is_closed() {
    std::lock_guard lock(mutex_);
    return !open_;
}

void MessageQueue::put(Message* message) {
    Slot owned(message);
    if (!owned)
        return;
    // Measured before the move into store, after which owned is empty.
    const size_t units = units_of(*owned);
    std::unique_lock lock(mutex_);
    wait_for_room(lock, units);
    if (!open_)
        return; // closed before or while waiting: owned destroys it after the unlock
    store(std::move(owned), units);
}

bool MessageQueue::try_put(std::unique_ptr<Message>& message) {
    if (!message)
        return true;
    const size_t units = units_of(*message);
    Slot discarded;
    std::lock_guard lock(mutex_);
    if (!open_) {
        discarded = std::move(message); // destroyed after the unlock
        return true;
    }
    // Tested before anything is moved, so on false the caller's pointer still holds the message.
    if (!has_room_for(units))
        return false;
    store(std::move(message), units);
    return true;
}

void MessageQueue::put_flush(Message* message) {
    Slot owned(message);
    if (!owned)
        return;
    const size_t units = units_of(*owned);
    std::vector<Slot> discarded;
    std::unique_lock lock(mutex_);
    if (!open_)
        return;
    // A woken reader stays counted until it has the mutex again, so a message already stored for
    // it is not flushed from under it.
    if (readers_inside_get_ == 0)
        discarded = take_all();
    wait_for_room(lock, units);
    if (!open_)
        return;
    store(std::move(owned), units);
    lock.unlock();
    // discarded goes here, outside the lock.
}
