#include "ImageBandMessage.h"

void ImageBandMessage::add_line(std::unique_ptr<ImageLineMessage> line) {
    if (line)
        lines_.push_back(std::move(line));
}

std::unique_ptr<ImageLineMessage> ImageBandMessage::take_line() {
    if (empty())
        return nullptr;
    std::unique_ptr<ImageLineMessage> line = std::move(lines_[next_]);
    ++next_;
    if (empty()) {
        // The vector keeps its storage for the band's next use.
        lines_.clear();
        next_ = 0;
    }
    return line;
}
