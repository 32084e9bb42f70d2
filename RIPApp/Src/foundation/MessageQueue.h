#pragma once
// MessageQueue: a bounded, thread-safe first-in-first-out queue of messages
// with both ends, created as HvObject<MessageQueue>. It joins the stages of a
// pipeline and feeds the Scheduler.
//
// States: open (from creation) and closed. Open: put blocks while the queue
// holds capacity messages, get blocks while it is empty. Closed: the queue is
// empty and stays so; put and put_flush destroy their message at once, get
// answers null at once. close wakes every reader and writer blocked inside:
// readers answer null, writers destroy their message. open returns to the open
// state; what was destroyed meanwhile is gone.
//
// Capacity counts units: one a message, one a line for a band of lines
// (ImageBandMessage). A message that would take the queue past its capacity
// waits until it fits, or until the queue is empty, so a band larger than
// the capacity still goes through, alone.
//
// One mutex guards the ring, the counts, the open flag and the numbers of
// threads waiting inside; a waiting thread is woken only when what it waits
// for may have come (a message, or room). Messages are destroyed outside the
// mutex, since a message's destructor may reach other queues. Any number of
// threads may put and get.

#include "foundation/IMessageDest.h"
#include "foundation/IMessageSource.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class MessageQueue : public IMessageSource, public IMessageDest {
public:
    // capacity is at least 1; anything less raises osl_logic_error.
    explicit MessageQueue(int32_t capacity);

    // Declared again so that the two faces share one unambiguous set;
    // HvObject supplies them.
    void* QueryInterface(const char* const& name) override = 0;
    void AddRef() override = 0;
    void Release() override = 0;

    // IMessageSource
    Message* get() override;
    bool has_messages() override;
    void close() override;
    void open() override;
    bool is_closed() override;

    // IMessageDest
    void put(Message* message) override;
    // When no reader is inside get, destroys every queued message first; when
    // one is (typically waiting on an empty queue), puts as put does, so that
    // reader receives the new message.
    void put_flush(Message* message) override;

    // Puts as put does when that would not wait: false, with the message
    // still the caller's, while the queue is full. A closed queue destroys it
    // and answers true, as put would.
    bool try_put(std::unique_ptr<Message>& message);

    int32_t get_capacity() const { return capacity_; }
    // Threads blocked inside get and inside put at this moment; for tests
    // and diagnostics, as either may change at once.
    int32_t waiting_readers();
    int32_t waiting_writers();

    // "IHvUnknown" and "IMessageSource": the receiving face; "IMessageDest":
    // the sending face.
    void* find_interface(const char* const& name);

protected:
    // Destroys every message still queued.
    ~MessageQueue();

private:
    using Slot = std::unique_ptr<Message>;

    // Under mutex_, with the queue not empty.
    Slot take_front();
    // Under mutex_: every queued message, in order, leaving the queue empty.
    std::vector<Slot> take_all();
    // Under mutex_: whether units more fit now.
    bool has_room_for(size_t units) const;
    // Under lock: until units fit or the queue is closed.
    void wait_for_room(std::unique_lock<std::mutex>& lock, size_t units);
    // Under lock, with room in the queue, open.
    void store(Slot message, size_t units);

    const int32_t capacity_;
    std::vector<Slot> ring_;
    size_t read_index_ = 0;
    size_t write_index_ = 0;
    size_t count_ = 0; // messages in the ring
    size_t units_ = 0; // their units, against the capacity
    bool open_ = true;
    int32_t readers_inside_get_ = 0;
    int32_t writers_waiting_ = 0;

    std::mutex mutex_;
    std::condition_variable not_empty_;
    std::condition_variable not_full_;
};
