#pragma once
// A DSC scanner sink for the tests: it hands out a text in blocks of a
// chosen size and writes down, in order, everything the scanner reports.

#include "rip/DSCScanner.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace dsc_test {

class RecordingSink : public IDSCParserData {
public:
    RecordingSink(std::string input, size_t block_size)
        : input_(std::move(input)), block_size_(block_size) {}

    bool get_data(Block& block, int32_t& size) override {
        if (position_ >= input_.size())
            return false;
        const size_t piece = std::min(block_size_, input_.size() - position_);
        block.reset(new uint8_t[piece]);
        std::memcpy(block.get(), input_.data() + position_, piece);
        size = static_cast<int32_t>(piece);
        position_ += piece;
        return true;
    }
    void on_line(const char* line, int32_t length) override {
        events.push_back("line " + std::string(line, size_t(length)));
    }
    void on_dsc_comment(const std::string& keyword, const std::string& value) override {
        events.push_back("comment " + keyword + "|" + value);
    }
    void on_bytes(const uint8_t* bytes, int32_t length) override {
        events.push_back("bytes " +
                         std::string(reinterpret_cast<const char*>(bytes), size_t(length)));
    }
    void on_eps_start(const char* line, int32_t length) override {
        events.push_back("eps " + std::string(line, size_t(length)));
    }

    std::vector<std::string> events;

private:
    std::string input_;
    size_t block_size_;
    size_t position_ = 0;
};

// Runs a scan of input handed out in blocks of block_size bytes.
inline std::vector<std::string> scan_events(const std::string& input, size_t block_size,
                                            int64_t* passed = nullptr) {
    RecordingSink sink(input, block_size);
    DSCScanner scanner(sink);
    scanner.scan();
    if (passed != nullptr)
        *passed = scanner.bytes_passed;
    return sink.events;
}

// Consecutive byte pieces joined, so that results compare whatever the
// block size split them into.
inline std::vector<std::string> joined_bytes(const std::vector<std::string>& events) {
    std::vector<std::string> joined;
    for (const std::string& event : events) {
        if (event.starts_with("bytes ") && !joined.empty() && joined.back().starts_with("bytes "))
            joined.back() += event.substr(6);
        else
            joined.push_back(event);
    }
    return joined;
}

} // namespace dsc_test
