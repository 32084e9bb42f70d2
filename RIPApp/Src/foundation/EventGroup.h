#pragma once
// Up to 32 auto-reset events that any thread signals and one owner waits for,
// any one of them, with a time-out. Each signal releases exactly one wait;
// signals given while nobody waits are not counted. When several events are
// signalled, a wait takes the lowest index and leaves the others signalled.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

// Time-out that never expires.
inline constexpr uint32_t INFINITE = 0xFFFFFFFFu;

class EventGroup {
public:
    static constexpr int32_t max_events = 32;

    // n events, at most 32; n <= 0 gives a group without events.
    explicit EventGroup(int32_t n);
    EventGroup(const EventGroup&) = delete;
    EventGroup& operator=(const EventGroup&) = delete;

    int32_t size() const { return count_; }

    // Signals event i; answers non-zero. Throws osl_logic_error
    // "EventGroup::set : invalid event index" unless 0 <= i < size().
    int set(int32_t i);

    // The index of the signalled event (the lowest when several are), which is
    // reset; -1 when the time-out in milliseconds passes first.
    int32_t wait(uint32_t timeout_ms);

    // As wait; flags becomes exactly size() entries, all 0 but the signalled
    // event's 1 (all 0 on time-out).
    int32_t wait_flags(uint32_t timeout_ms, std::vector<uint8_t>& flags);

private:
    int32_t take_lowest(); // under mutex_
    int32_t wait_for_any(uint32_t timeout_ms, const wchar_t* context);

    int32_t count_;
    std::array<bool, max_events> signalled_{};
    std::mutex mutex_;
    std::condition_variable changed_;
};
