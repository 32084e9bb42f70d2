// PostScript text over arbitrary bytes: the DSC scanner, fed in blocks whose
// sizes the first byte chooses, hands on every byte exactly once, never a line
// longer than its buffer, and values without surrounding blanks; comment
// values unescape without reading past their end and the processor's comment
// handling takes any of them; and the EPS scanner reads
// the same bytes from a file, DOS EPS header and all, within its limit.
#include "foundation/FolderSpec.h"
#include "foundation/osl_exception.h"
#include "platform/Unicode.h"
#include "rip/DSCScanner.h"
#include "rip/EPSScanner.h"
#include "rip/PSJobComments.h"
#include "rip/PSString.h"
#include "support/ScratchFolder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

class CheckingSink : public IDSCParserData {
public:
    CheckingSink(const uint8_t* data, size_t size, size_t block)
        : data_(data), size_(size), block_(block) {}

    bool get_data(Block& block, int32_t& size) override {
        if (position_ >= size_)
            return false;
        // Every third block is empty, which the scanner must step over.
        if (calls_++ % 3 == 2) {
            block.reset(new uint8_t[1]);
            size = 0;
            return true;
        }
        const size_t piece = std::min(block_, size_ - position_);
        block.reset(new uint8_t[piece]);
        std::memcpy(block.get(), data_ + position_, piece);
        size = static_cast<int32_t>(piece);
        position_ += piece;
        return true;
    }
    void on_line(const char* line, int32_t length) override {
        if (length < 1 || length > DSCScanner::line_capacity)
            __builtin_trap();
        handed_ += size_t(length);
    }
    void on_dsc_comment(const std::string& keyword, const std::string& value) override {
        if (!value.empty() &&
            (std::strchr(" \t\r\n", value.front()) || std::strchr(" \t\r\n", value.back())))
            __builtin_trap();
        if (unescape_ps_string(value).size() > value.size())
            __builtin_trap();
        comments_.on_comment(keyword, value);
    }
    void on_bytes(const uint8_t* bytes, int32_t length) override {
        if (length < 1 || bytes == nullptr)
            __builtin_trap();
        handed_ += size_t(length);
    }
    void on_eps_start(const char* line, int32_t length) override {
        if (length < 7 || line[0] != '%' || line[1] != '!')
            __builtin_trap();
    }

    size_t handed() const { return handed_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t block_;
    size_t position_ = 0;
    size_t handed_ = 0;
    int calls_ = 0;
    PSJobComments comments_;
};

void scan_text(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    const size_t block = 1 + data[0] % 64 * 97;
    CheckingSink sink(data + 1, size - 1, block);
    DSCScanner scanner(sink);
    scanner.scan();
    if (sink.handed() != size - 1 || scanner.bytes_passed != static_cast<int64_t>(size - 1))
        __builtin_trap();
}

void scan_eps_file(const uint8_t* data, size_t size) {
    static fuzz_support::ScratchFolder scratch("dsc-fuzz");
    const std::string path = scratch.file("input.eps");
    fuzz_support::write_scratch(path, data, size);
    try {
        FolderSpec folder;
        if (!folder.set_string(platform::from_utf8(path.substr(0, path.rfind('/')))))
            __builtin_trap();
        EPSScanner scanner(4096);
        scanner.set_file(folder.open_file(L"input.eps", 2, 0, true, true, false));
        scanner.set_postscript_offset(0);
        scanner.set_postscript_length(static_cast<int64_t>(size));
        scanner.get_scanner().scan();
        double box[4] = {};
        scanner.get_bounding_box(box[0], box[1], box[2], box[3]);
        (void)scanner.get_title();
        (void)scanner.is_eps();
        // At most one block past the limit.
        if (scanner.get_scanner().bytes_passed > 4096 + EPSScanner::block_size)
            __builtin_trap();
    } catch (const osl_exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    scan_text(data, size);
    scan_eps_file(data, size);
    return 0;
}
