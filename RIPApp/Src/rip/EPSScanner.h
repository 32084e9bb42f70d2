#pragma once
// EPSScanner: reads what placing an EPS file needs without interpreting it:
// whether it is an EPS file at all (a "%!...EPSF-" line and a "BoundingBox:"
// comment), its first bounding box and its first title. It understands the
// DOS EPS binary header (0xC6D3D0C5), which gives the PostScript section's
// offset and length. Reading stops once the bytes scanned pass the byte
// limit (or the PostScript section's length when that is smaller), checked
// before each block of 16384 bytes, so a large file costs about one limit.
//
// Use, on one thread: construct with the limit, set_file, set the
// PostScript offset to 0 and the length to the file's size, run
// get_scanner().scan(), then ask. The scanner owns the file and closes it
// when it is destroyed. Failures of the file propagate out of scan.

#include "foundation/IDiskFile.h"
#include "rip/DSCScanner.h"
#include "rip/IDSCParserData.h"

#include <cstdint>
#include <memory>
#include <string>

class EPSScanner : public IDSCParserData {
public:
    static constexpr int32_t block_size = 16384;
    static constexpr uint32_t dos_eps_magic = 0xC6D3D0C5;

    explicit EPSScanner(int64_t byte_limit) : byte_limit_(byte_limit), scanner_(*this) {}
    EPSScanner(const EPSScanner&) = delete;
    EPSScanner& operator=(const EPSScanner&) = delete;

    void set_file(std::unique_ptr<IDiskFile> file) { file_ = std::move(file); }
    void set_postscript_offset(int64_t offset) { postscript_offset_ = offset; }
    void set_postscript_length(int64_t length) { postscript_length_ = length; }
    DSCScanner& get_scanner() { return scanner_; }

    // A bounding box was read and an EPS header line seen.
    bool is_eps() const { return bounding_box_read_ && eps_header_seen_; }
    // The outputs are left as they are when no bounding box was read.
    void get_bounding_box(double& llx, double& lly, double& urx, double& ury) const;
    // Widened under the thread's locale.
    std::wstring get_title() const;

    bool get_data(Block& block, int32_t& size) override;
    void on_line(const char*, int32_t) override {}
    void on_dsc_comment(const std::string& keyword, const std::string& value) override;
    void on_bytes(const uint8_t*, int32_t) override {}
    void on_eps_start(const char*, int32_t) override { eps_header_seen_ = true; }

private:
    // The DOS EPS header, when the file begins with one; then the file is
    // placed at the PostScript section.
    void read_header();

    std::unique_ptr<IDiskFile> file_;
    int64_t byte_limit_;
    bool header_check_pending_ = true;
    bool bounding_box_read_ = false;
    bool eps_header_seen_ = false;
    DSCScanner scanner_;
    std::string title_;
    double llx_ = 0, lly_ = 0, urx_ = 0, ury_ = 0;
    int64_t postscript_offset_ = 0;
    int64_t postscript_length_ = 0;
};
