#pragma once
// A recursive lock that counts how deeply its owner holds it, and the scope
// guard that leaves it on every exit path. One CriticalSection guards each
// shared object. Every locked path is written as
//
//     CriticalSectionLock lock(section);
//     ... work ...
//
// which enters the section and leaves it at the end of the scope, also when an
// exception unwinds it. CriticalSectionGuard is the leaving half alone, for a
// section entered by other means.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

class CriticalSection {
public:
    // Sections are initialised by their owner's constructor and destroyed by
    // its destructor.
    CriticalSection() { init(); }
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void init();
    // Frees the lock only when nobody holds it; a held section is left alone.
    void destroy();

    // Blocks until the calling thread holds the section; answers the new depth.
    int32_t enter();
    // Enters as enter does when the section is had within wait; false, not
    // entered, otherwise.
    bool try_enter_for(std::chrono::milliseconds wait);
    // Leaves one level; answers 0.
    int32_t leave();

    // The owning thread's depth; meaningful only to the owner.
    int32_t count() const { return count_.load(std::memory_order_relaxed); }

private:
    std::unique_ptr<std::recursive_timed_mutex> mutex_;
    bool initialised_ = false;
    // Written only by the owner; atomic so that destroy may look at it.
    std::atomic<int32_t> count_ = 0;
};

class CriticalSectionGuard {
public:
    // Made right after section->enter(); leaves it when destroyed.
    explicit CriticalSectionGuard(CriticalSection* section) : section_(section) {}
    ~CriticalSectionGuard() { section_->leave(); }
    CriticalSectionGuard(const CriticalSectionGuard&) = delete;
    CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

private:
    CriticalSection* section_;
};

class CriticalSectionLock {
public:
    // Enters the section; leaves it when destroyed.
    explicit CriticalSectionLock(CriticalSection& section) : guard_((section.enter(), &section)) {}
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    CriticalSectionGuard guard_;
};
