#pragma once
// ImageBandMessage: consecutive image lines of one page (or one separation),
// in order, handed between stages as one message so that a page of thousands
// of lines costs a queue hand-over per band, not per line. Not pass-through.
//
// A band means nothing of its own: it stands for its lines, sent one after
// another. StdPoG opens bands for the stages, so a stage sees the lines one at
// a time; LineBandSender packs a stage's lines into bands and sends every
// other message only after the lines before it. A band takes one unit of a
// queue's capacity for each of its lines, so a queue still holds as many
// lines as before.
//
// Owns its lines; used by one thread at a time, like every message.

#include "foundation/ImageMessages.h"
#include "foundation/Message.h"

#include <cstdint>
#include <memory>
#include <vector>

class ImageBandMessage : public Message {
public:
    ImageBandMessage() : Message(0, false) {}

    // The lines not yet taken.
    int32_t get_line_count() const { return static_cast<int32_t>(lines_.size() - next_); }
    bool empty() const { return next_ == lines_.size(); }
    // Line i of those not yet taken (0 the first); the band keeps it.
    ImageLineMessage& get_line(int32_t index) {
        return *lines_.at(next_ + static_cast<size_t>(index));
    }

    // Appends a line at the end; null is ignored.
    void add_line(std::unique_ptr<ImageLineMessage> line);
    // The first line not yet taken, the caller's now; null when none is left.
    std::unique_ptr<ImageLineMessage> take_line();

private:
    std::vector<std::unique_ptr<ImageLineMessage>> lines_;
    size_t next_ = 0;
};
