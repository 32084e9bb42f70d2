#pragma once
// A listener of the job list that keeps the ids of the jobs added, for tests
// that wait for a job to come in. Create it as HvObject<AddedJobs>.

#include "foundation/HvObject.h"
#include "foundation/IMessageDest.h"
#include "jobs/JobList.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace test_support {

class AddedJobs : public IMessageDest {
public:
    void* find_interface(const char* const& name) {
        return is_unknown_interface(name) || names_interface(name, interface_name) ? this : nullptr;
    }
    void put(Message* message) override {
        std::unique_ptr<Message> owned(message);
        if (const auto* added = dynamic_cast<ListManager<Job>::AddItemMessage*>(message)) {
            std::lock_guard lock(mutex_);
            ids_.push_back(added->get_item_id());
            changed_.notify_all();
        }
    }
    void put_flush(Message* message) override { put(message); }

    // The first job's id once one is added; 0 when none comes in time.
    int32_t wait_for_first() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(30), [&] { return !ids_.empty(); });
        return ids_.empty() ? 0 : ids_.front();
    }
    // The id of the first job added after the job of id; 0 when none comes
    // in time.
    int32_t wait_for_next(int32_t id) {
        std::unique_lock lock(mutex_);
        const auto next = [&] {
            const auto at = std::find(ids_.begin(), ids_.end(), id);
            return at != ids_.end() && at + 1 != ids_.end() ? *(at + 1) : 0;
        };
        changed_.wait_for(lock, std::chrono::seconds(30), [&] { return next() != 0; });
        return next();
    }

protected:
    ~AddedJobs() = default;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int32_t> ids_;
};

} // namespace test_support
