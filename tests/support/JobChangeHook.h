#pragma once
// A listener of a job list that runs its action once, when the first change
// of one job is announced: how a test acts in the middle of a list's update
// or check-in (the action may throw, as a listener out of memory would, or
// change the list). Made as an HvObject and added with add_listener.

#include "foundation/IMessageDest.h"
#include "foundation/Message.h"
#include "jobs/JobList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace test_support {

class JobChangeHook : public IMessageDest {
public:
    JobChangeHook(int32_t job_id, std::function<void()> action)
        : job_id_(job_id), action_(std::move(action)) {}

    void put(Message* message) override {
        const std::unique_ptr<Message> owned(message);
        const auto* change = dynamic_cast<const JobList::ChangeItemMessage*>(message);
        if (change == nullptr || change->get_item_id() != job_id_ || done_)
            return;
        done_ = true;
        action_();
    }
    void put_flush(Message* message) override { put(message); }
    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name) || names_interface(name, IMessageDest::interface_name))
            return static_cast<IMessageDest*>(this);
        return nullptr;
    }

private:
    const int32_t job_id_;
    const std::function<void()> action_;
    bool done_ = false;
};

} // namespace test_support
