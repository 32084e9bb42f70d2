#pragma once
// IDSCParserData: what a DSCScanner reports to and reads from. The scanner
// calls it on the scanning thread only, in the order the input holds; every
// pointer it passes is valid for the call alone. Not reference counted: the
// scanner's owner keeps the sink alive for the scan.

#include <cstdint>
#include <memory>
#include <string>

class IDSCParserData {
public:
    using Block = std::unique_ptr<uint8_t[]>;

    // The next block of input and its size, which the scanner owns from now
    // on; false at the end of the input.
    virtual bool get_data(Block& block, int32_t& size) = 0;
    // A line of input with its line end, exactly as read.
    virtual void on_line(const char* line, int32_t length) = 0;
    // A "%%" comment: the keyword with its colon when it has one, and the
    // value trimmed of blanks, tabs and line ends.
    virtual void on_dsc_comment(const std::string& keyword, const std::string& value) = 0;
    // A piece of a byte-counted section ("BeginData:", "BeginBinary:").
    virtual void on_bytes(const uint8_t* bytes, int32_t length) = 0;
    // A "%!...EPSF-" line, reported before it goes to on_line.
    virtual void on_eps_start(const char* line, int32_t length) = 0;

protected:
    IDSCParserData() = default;
    ~IDSCParserData() = default;
};
