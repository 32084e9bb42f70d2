/*
 * Keeps plate names and page markers first in, first out, with each operation under the queue's
 * lock.
 */
#include "rip/marks/SeparationsQueue.h"

#include "foundation/HvObject.h"

void StdSeparationsQueue::Clear() {
    CriticalSectionLock lock(lock_);
    entries_.clear();
    has_separations_ = false;
}

void StdSeparationsQueue::Push(const std::string& entry) {
    CriticalSectionLock lock(lock_);
    entries_.push_back(entry);
    // A page marker alone leaves the flag as it was.
    if (entry != separations_page_marker)
        has_separations_ = true;
}

bool StdSeparationsQueue::HasSeparations() {
    CriticalSectionLock lock(lock_);
    return has_separations_;
}

std::string StdSeparationsQueue::PopFront() {
    CriticalSectionLock lock(lock_);
    if (entries_.empty())
        return {};
    // Moved out before pop_front destroys the front element; the lock covers both steps, so two
    // callers can't get the same entry.
    std::string entry = std::move(entries_.front());
    entries_.pop_front();
    return entry;
}

void* StdSeparationsQueue::queue_interface(const char* const& name) {
    if (names_interface(name, ISeparationsQueue::interface_name))
        return static_cast<ISeparationsQueue*>(this);
    return nullptr;
}
