#include "CriticalSection.h"

CriticalSection::~CriticalSection() {
    destroy();
    // Destroying a mutex that is still held is undefined: leak it instead.
    if (initialised_)
        (void)mutex_.release();
}

void CriticalSection::init() {
    initialised_ = false;
    count_ = 0;
    mutex_ = std::make_unique<std::recursive_timed_mutex>();
    initialised_ = true;
}

void CriticalSection::destroy() {
    if (!initialised_ || count_ > 0)
        return;
    mutex_.reset();
    initialised_ = false;
}

int32_t CriticalSection::enter() {
    mutex_->lock();
    return ++count_;
}

bool CriticalSection::try_enter_for(std::chrono::milliseconds wait) {
    // Timed on the system clock: that wait is pthread_mutex_timedlock, which
    // ThreadSanitizer follows. The steady clock's pthread_mutex_clocklock it
    // does not, and it then reports the leave as an unlock of a mutex not held.
    if (!mutex_->try_lock_until(std::chrono::system_clock::now() + wait))
        return false;
    ++count_;
    return true;
}

int32_t CriticalSection::leave() {
    --count_;
    mutex_->unlock();
    return 0;
}
