#pragma once
// TIFFUtil: the print side's per-page view of an open page file: each IFD's
// size and resolution (read once and kept), and its strip tables, with the
// system's error texts naming the file. It reads the TIFFFile it is given,
// which its caller owns and keeps open while it is used; one thread.
//
// Failures are osl_runtime_error with the raster-file texts (0x60001 to
// 0x6000E) and the container's own errors; an IFD index past the file is
// the container's "IFD out of range.".

#include <cstdint>
#include <string>
#include <vector>

class TIFFFile;

class TIFFUtil {
public:
    TIFFUtil(TIFFFile* file, const std::wstring& file_name);
    virtual ~TIFFUtil();

    // Tags 256 and 257.
    void get_size(uint32_t ifd, int32_t& width, int32_t& length);
    // Dots per inch by the unit (tag 296, 2 when absent); true when the unit
    // is an absolute one.
    bool get_resolution(uint32_t ifd, double& x_dpi, double& y_dpi);
    // A file without IFDs is 0x60002.
    void get_page_geometry(uint32_t ifd, int32_t& width, int32_t& length, bool& unit_given,
                           double& x_dpi, double& y_dpi);
    // Rows per strip (tag 278, 0xFFFFFFFF when absent) and the numbers of
    // strip offsets and byte counts; with check, numbers that differ are
    // 0x60007.
    void get_strip_info(uint32_t ifd, uint32_t& rows_per_strip, uint32_t& offsets,
                        uint32_t& byte_counts, bool check);
    // The two strip tables, of the sizes get_strip_info answered. Every strip
    // that has both lies within the file, so a reader may allocate its byte
    // count (0x60015 otherwise).
    void get_strip_tables(uint32_t ifd, uint32_t offsets, std::vector<uint32_t>& offset_table,
                          uint32_t byte_counts, std::vector<uint32_t>& count_table);

private:
    struct PageInfo {
        bool resolution_known = false;
        bool size_known = false;
        bool unit_given = true;
        double x_dpi = 0.0;
        double y_dpi = 0.0;
        int32_t width = 0;
        int32_t length = 0;
    };

    PageInfo& info(uint32_t ifd);
    std::wstring size_prefix() const;
    std::wstring strip_prefix() const;

    TIFFFile* file_;
    std::wstring file_name_;
    std::vector<PageInfo> cache_;
};
