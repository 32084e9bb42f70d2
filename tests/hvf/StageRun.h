#pragma once
// Runs one processing stage over messages queued ahead of it and keeps what
// it passed on to the next stage (the lines of its bands one by one) and what
// it reported to its pipeline, in order, once its thread has sent its
// DoneMessage.

#include "foundation/HvObject.h"
#include "foundation/LineBands.h"
#include "foundation/MessageQueue.h"
#include "foundation/StageMessages.h"

#include <memory>
#include <vector>

namespace hvf_test {

class StageRun {
public:
    // Queues deep enough that neither side ever waits for the other.
    static constexpr int32_t depth = 1 << 16;

    void feed(Message* message) { source_->put(message); }

    // Starts the stage and waits for its end.
    void run(IPoG& stage) {
        stage.start(reports_queue_.get(), source_.get(), next_queue_.get());
        for (;;) {
            std::unique_ptr<Message> m(reports_queue_->get());
            const bool done = dynamic_cast<DoneMessage*>(m.get()) != nullptr;
            reports.push_back(std::move(m));
            if (done)
                break;
        }
        // Bands opened: passed holds each line on its own.
        LineBandReader lines;
        while (Message* m = lines.poll(next_queue_.get()))
            passed.emplace_back(m);
    }

    template <class T>
    std::vector<T*> passed_of() const {
        return of<T>(passed);
    }
    template <class T>
    std::vector<T*> reports_of() const {
        return of<T>(reports);
    }
    // The text of the failure the stage reported; empty when it reported none.
    std::wstring failure() const {
        const auto failures = reports_of<ExceptionMessage>();
        return failures.empty() ? std::wstring() : failures.front()->get_text();
    }

    std::vector<std::unique_ptr<Message>> passed;
    std::vector<std::unique_ptr<Message>> reports;

private:
    template <class T>
    static std::vector<T*> of(const std::vector<std::unique_ptr<Message>>& list) {
        std::vector<T*> out;
        for (const auto& m : list)
            if (auto* t = dynamic_cast<T*>(m.get()))
                out.push_back(t);
        return out;
    }

    InterfacePtr<MessageQueue> source_{new HvObject<MessageQueue>(depth), false};
    InterfacePtr<MessageQueue> reports_queue_{new HvObject<MessageQueue>(depth), false};
    InterfacePtr<MessageQueue> next_queue_{new HvObject<MessageQueue>(depth), false};
};

} // namespace hvf_test
