#pragma once
// A message queue for stream-stage tests and a writer's send, with the stage messages it holds
// spelt as letters: B begin, D raw data, E end, C cancel, X exception,
// . done, ? anything else.

#include "core/contract/IHvSendData.h"
#include "foundation/HvObject.h"
#include "foundation/JobMessages.h"
#include "foundation/MessageQueue.h"
#include "foundation/RawDataMessage.h"
#include "foundation/StageMessages.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

class StreamQueue {
public:
    StreamQueue() : queue_(new HvObject<MessageQueue>(256)) {}
    ~StreamQueue() { queue_->Release(); }
    StreamQueue(const StreamQueue&) = delete;
    StreamQueue& operator=(const StreamQueue&) = delete;

    InterfacePtr<IMessageDest> dest() {
        return InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(queue_));
    }
    InterfacePtr<IMessageSource> source() {
        return InterfacePtr<IMessageSource>(static_cast<IMessageSource*>(queue_));
    }
    void put(Message* message) { queue_->put(message); }

    // Waits for the next message.
    std::unique_ptr<Message> next() { return std::unique_ptr<Message>(queue_->get()); }
    // What is queued now, without waiting.
    std::vector<std::unique_ptr<Message>> drain() {
        std::vector<std::unique_ptr<Message>> out;
        while (queue_->has_messages())
            out.emplace_back(queue_->get());
        return out;
    }

private:
    MessageQueue* queue_;
};

inline char letter(const Message* m) {
    if (dynamic_cast<const JobBeginMessage*>(m))
        return 'B';
    if (dynamic_cast<const RawDataMessage*>(m))
        return 'D';
    if (dynamic_cast<const JobEndMessage*>(m))
        return 'E';
    if (dynamic_cast<const CancelMessage*>(m))
        return 'C';
    if (dynamic_cast<const ExceptionMessage*>(m))
        return 'X';
    if (dynamic_cast<const DoneMessage*>(m))
        return '.';
    return '?';
}

inline std::string letters(const std::vector<std::unique_ptr<Message>>& messages) {
    std::string out;
    for (const auto& m : messages)
        out += letter(m.get());
    return out;
}

// The bytes of every raw-data message, in order.
inline std::string bytes_of(const std::vector<std::unique_ptr<Message>>& messages) {
    std::string out;
    for (const auto& m : messages)
        if (const auto* raw = dynamic_cast<const RawDataMessage*>(m.get()))
            out.append(reinterpret_cast<const char*>(raw->get_data()),
                       static_cast<size_t>(raw->get_length()));
    return out;
}

// Allocates a block, fills it with text and sends it; the first result that
// is not 0, else 0. A refused block is freed, as it stays the writer's.
inline int32_t send_text(IHvSendData& data, const std::string& text) {
    void* block = nullptr;
    if (const int32_t allocated = data.AllocateBuffer(&block, static_cast<int32_t>(text.size()));
        allocated != 0)
        return allocated;
    std::memcpy(block, text.data(), text.size());
    const int32_t result = data.SendBuffer(block, static_cast<int32_t>(text.size()));
    if (result != 0)
        data.FreeBuffer(block);
    return result;
}

} // namespace test_support
