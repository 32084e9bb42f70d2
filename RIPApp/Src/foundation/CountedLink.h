#pragma once
// CountedLink: the way other threads reach a process-wide object whose owner
// may take it away while they run (the system log, the input list at
// shut-down). A user never keeps the pointer: it calls through the link, and
// the link counts the calls running on each object it has held. set replaces
// the object at once (calls that start afterwards get the new one, or none)
// and returns only when no call on the old one runs any more, so the owner
// may free the old object as soon as set returns.
//
// Threads: use from any thread, also nested within another use of the same
// link; set from the owner's thread only, never from inside a use of the link
// (it would wait for itself). A use that blocks keeps set waiting: calls
// through the link are short (a log line, a lookup, a plug-in's notice).

#include <condition_variable>
#include <cstdint>
#include <mutex>

template <class T>
class CountedLink {
public:
    CountedLink() = default;
    CountedLink(const CountedLink&) = delete;
    CountedLink& operator=(const CountedLink&) = delete;

    // Links object (null: none) once every call on the previous one has ended.
    void set(T* object) {
        std::unique_lock lock(mutex_);
        const uint32_t old = generation_ & 1u;
        object_ = object;
        ++generation_;
        ended_.wait(lock, [&] { return calls_[old] == 0; });
    }

    // Runs use(object) and answers true; false, without a call, when nothing
    // is linked. An exception from use passes on, the call ended.
    template <class Use>
    bool use(Use&& use) {
        T* object = nullptr;
        uint32_t slot = 0;
        {
            std::lock_guard lock(mutex_);
            if (object_ == nullptr)
                return false;
            object = object_;
            slot = generation_ & 1u;
            ++calls_[slot];
        }
        const CallEnd end{*this, slot};
        use(*object);
        return true;
    }

    // Whether an object is linked now; it may be gone by the time the caller
    // looks again.
    bool linked() const {
        std::lock_guard lock(mutex_);
        return object_ != nullptr;
    }

private:
    struct CallEnd {
        CountedLink& link;
        uint32_t slot;
        ~CallEnd() {
            std::lock_guard lock(link.mutex_);
            if (--link.calls_[slot] == 0)
                link.ended_.notify_all();
        }
    };

    mutable std::mutex mutex_;
    std::condition_variable ended_;
    T* object_ = nullptr;
    // Calls run on the current object and on the one before it, by the low
    // bit of the generation they started in; set waits for the older count
    // before the next set can reuse it.
    uint32_t generation_ = 0;
    int32_t calls_[2] = {0, 0};
};
