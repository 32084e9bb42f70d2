#pragma once
// PageAlignment: the correction a press needs for one input tray, media type
// and page size, on the front and the back of a sheet. A value, copied freely.
// The printer record keeps one per input slot and a table of stored ones,
// writes them into the printer list file with its record and hands them to
// its plug-in; the page-alignment dialog edits them.
//
// Until the operator aligns a tray, its corrections are the press model's
// defaults for the page size (PressModel::alignment_defaults). Some presses
// have a variant whose PPD gives an expanded image area, with defaults of its
// own: every operation that looks at defaults takes that flag ("expanded");
// a model without such a variant ignores it.
//
// The corrections are integers in the unit of the printer plug-in and the
// alignment forms; nothing here interprets them.

#include "foundation/ArchiveValues.h"

#include <cstdint>
#include <string>

class IHvArchive;

class PageAlignment {
public:
    // Empty keys, never aligned, the defaults of an empty page size for the
    // expanded variant.
    PageAlignment();
    // The keys, never aligned, the defaults for the page size and flag.
    PageAlignment(std::wstring tray, std::wstring media_type, std::wstring page_size,
                  bool expanded);
    PageAlignment(std::wstring tray, std::wstring media_type, std::wstring page_size,
                  int32_t front_x, int32_t front_y, int32_t back_x, int32_t back_y,
                  int32_t time_stamp);
    PageAlignment(const PageAlignment&) = default;
    PageAlignment& operator=(const PageAlignment&) = default;
    virtual ~PageAlignment() = default;

    // Appends the record: the three keys, the time stamp, the front and the
    // back pair. The archive's failures pass out.
    void write(IHvArchive& archive) const;
    // Reads a record written by write; a short archive raises its error and
    // leaves the record partly read.
    virtual void read(IHvArchive& archive);

    // The three keys (exact, with case), the four corrections and the time
    // stamp all equal.
    bool equals(const PageAlignment& other) const;
    // Front and back are the defaults for the page size and flag; the time
    // stamp is not looked at.
    bool is_default(bool expanded) const;
    // 0 when equal; -1 when both are at their defaults; 1 otherwise.
    int32_t compare(const PageAlignment& other, bool expanded) const;
    // Where the page size's defaults depend on the flag, takes the defaults
    // for the given flag and forgets the alignment (time stamp 0); otherwise
    // nothing changes.
    void reset_offsets(bool expanded);

    // The active press model's defaults for a page size.
    static void default_offsets(const std::wstring& page_size, ArchivePair& front,
                                ArchivePair& back, bool expanded);

    std::wstring tray;
    std::wstring media_type;
    // May end in ".Transverse".
    std::wstring page_size;
    // 0 for a record never aligned; a larger one is newer.
    int32_t time_stamp = 0;
    ArchivePair front{0, 0};
    ArchivePair back{0, 0};
};
