#pragma once
// DSCScanner: cuts a PostScript byte stream into lines without interpreting
// it, and tells its sink about every line, every Document Structuring
// Convention comment ("%%" lines), the bytes of counted "BeginData:" and
// "BeginBinary:" sections (passed through unexamined) and every line that
// announces an embedded EPS file.
//
// A line ends after a line feed or a carriage return, so CR LF is two lines,
// the second the lone line feed; a line holds at most 4096 bytes (1024 in a
// line-counted data section), and a longer one arrives in pieces. The last
// line of the input may have no end.
//
// One thread. The stop flag may be set by the owner between blocks (the scan
// ends at the next line boundary); the scanner sets it at the end of the
// input. Exceptions of the sink leave scan with the scanner as it was.

#include "rip/IDSCParserData.h"

#include <cstdint>
#include <string_view>

class DSCScanner {
public:
    static constexpr int32_t line_capacity = 4096;
    static constexpr int32_t counted_line_capacity = 1024;

    explicit DSCScanner(IDSCParserData& sink) : sink_(sink) {}
    DSCScanner(const DSCScanner&) = delete;
    DSCScanner& operator=(const DSCScanner&) = delete;

    // Runs until the stop flag is set.
    void scan();

    bool stop = false;
    // The lengths handed to on_line and on_bytes so far, comment lines included.
    int64_t bytes_passed = 0;

private:
    // Reads bytes up to and including a line end, or until capacity bytes
    // are stored; at the end of the input the stop flag is set and what was
    // gathered is the line.
    int32_t read_line(char* line, int32_t capacity);
    // False at the end of the input (the stop flag is then set).
    bool fill_block();
    void handle_comment(const char* line, int32_t length);
    void pass_lines(unsigned long count);
    void pass_bytes(unsigned long count);
    void hand_on_line(const char* line, int32_t length);

    IDSCParserData& sink_;
    IDSCParserData::Block block_;
    int32_t block_size_ = 0;
    int32_t position_ = 0;
};
