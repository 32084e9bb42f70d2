#pragma once
// Building a log's line index from its file, and measuring a line the way
// the index counts it. Used only by LogFile, under the log's lock.
//
// A line ends at each LF unit; a CR right before it belongs to the line end.
// Lines may be of any length. Counting characters here the way
// platform::from_utf16 decodes (a valid surrogate pair is one character, any
// other unit one) keeps a line's length the same whether it was measured when
// added or when the file was indexed again.

#include <cstdint>
#include <functional>
#include <string>

class LogFileHandle;

// The units and characters of one line, as its units go by.
class LogLineMeasure {
public:
    void add(char16_t unit) {
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (!(low && after_high_))
            ++chars_;
        after_high_ = unit >= 0xD800 && unit <= 0xDBFF;
        ++units_;
    }
    // Drops a CR just added, which turned out to begin the line end.
    void drop_line_end_cr() {
        --units_;
        --chars_;
        after_high_ = false;
    }

    uint32_t units() const { return units_; }
    int32_t chars() const { return int32_t(chars_); }

private:
    uint32_t units_ = 0;
    uint32_t chars_ = 0;
    bool after_high_ = false;
};

// Called once per line in file order: the byte offset of its first unit and
// its measure without the line end.
using LogLineSink = std::function<void(int64_t position, const LogLineMeasure& line)>;

// What scan_log_lines found at the end of the file.
struct LogScanTail {
    // The bytes to append so that the last line ends with CR LF: empty when
    // it does, LF when it ends with a bare CR, else CR LF.
    std::string line_end_missing;
};

// Reads the file's first size bytes (an even number) from the start and hands
// every line to sink, the unfinished last line too. False when a read fails
// (errno set).
bool scan_log_lines(const LogFileHandle& file, int64_t size, const LogLineSink& sink,
                    LogScanTail& tail);
