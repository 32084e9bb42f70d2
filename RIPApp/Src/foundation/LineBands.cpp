/*
 * Packs single image lines into bands on the sending side and hands them out singly again on the
 * receiving side. The sender keeps one open band for one destination at a time; a full band, a
 * change of destination or a message of another kind sends it off. The reader keeps the rest of
 * each opened band with its source, and serves those lines before it asks that source for more.
 */
#include "LineBands.h"

#include "foundation/IMessageDest.h"
#include "foundation/IMessageSource.h"
#include "foundation/MessageQueue.h"

#include <algorithm>

LineBandSender::~LineBandSender() = default;

int32_t LineBandSender::band_limit(IMessageDest* destination) {
    if (destination != limit_of_) {
        limit_of_ = destination;
        const auto* queue = dynamic_cast<const MessageQueue*>(destination);
        // The limit is worked out again only when the destination changes. A capacity of 20 gives
        // 10 lines, 100 gives 50 cut to 32, and 1 gives 0 raised to 1, so a band can take at least
        // one line.
        limit_ = queue != nullptr ? std::clamp(queue->get_capacity() / 2, 1, max_band_lines)
                                  : max_band_lines;
    }
    return limit_;
}

void LineBandSender::send(IMessageDest* destination, Message* message) {
    if (message == nullptr)
        return;
    std::unique_ptr<Message> owned(message);
    if (destination == nullptr)
        return;
    if (auto* line = dynamic_cast<ImageLineMessage*>(message)) {
        if (band_for_ != destination)
            flush();
        const int32_t limit = band_limit(destination);
        if (!band_)
            band_ = std::make_unique<ImageBandMessage>();
        band_for_ = destination;
        (void)owned.release();
        band_->add_line(std::unique_ptr<ImageLineMessage>(line));
        if (band_->get_line_count() >= limit)
            flush();
        return;
    }
    flush();
    destination->put(owned.release());
}

void LineBandSender::flush() {
    if (!holds_lines())
        return;
    IMessageDest* destination = band_for_;
    // Both fields are emptied as the band leaves, so the next line starts a new band.
    band_for_ = nullptr;
    destination->put(band_.release());
}

Message* LineBandReader::held_line(const IMessageSource* source) {
    for (auto it = held_.begin(); it != held_.end(); ++it) {
        if (it->source != source)
            continue;
        std::unique_ptr<ImageLineMessage> line = it->band->take_line();
        // A band leaves the list with its last line, so a held entry has at least one line to
        // give.
        if (it->band->empty())
            held_.erase(it);
        return line.release();
    }
    return nullptr;
}

bool LineBandReader::holds_lines(const IMessageSource* source) const {
    return std::any_of(held_.begin(), held_.end(),
                       [source](const Held& held) { return held.source == source; });
}

Message* LineBandReader::open(const IMessageSource* source, Message* message) {
    auto* band = dynamic_cast<ImageBandMessage*>(message);
    if (band == nullptr)
        return message;
    std::unique_ptr<ImageBandMessage> owned(band);
    if (owned->empty())
        return nullptr;
    std::unique_ptr<ImageLineMessage> first = owned->take_line();
    // Only a band with lines left after the first is kept; a band of one line is destroyed here.
    if (!owned->empty())
        held_.push_back({source, std::move(owned)});
    return first.release();
}

Message* LineBandReader::get(IMessageSource* source) {
    if (Message* line = held_line(source))
        return line;
    if (source == nullptr)
        return nullptr;
    for (;;) {
        Message* message = source->get();
        if (message == nullptr)
            return nullptr;
        // Null here means an empty band, not a closed source, so the loop goes on to the next
        // message.
        if (Message* next = open(source, message))
            return next;
    }
}

Message* LineBandReader::poll(IMessageSource* source) {
    if (Message* line = held_line(source))
        return line;
    // Asking has_messages first keeps get from waiting on an empty source.
    while (source != nullptr && source->has_messages()) {
        Message* message = source->get();
        if (message == nullptr)
            return nullptr;
        if (Message* next = open(source, message))
            return next;
    }
    return nullptr;
}
