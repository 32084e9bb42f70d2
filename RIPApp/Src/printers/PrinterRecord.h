#pragma once
// PrinterRecord: a printer as "plist.dat" stores it, the record of one entry
// of the printer list, without the printer type, the plug-in or anything
// else a working printer needs. Printer writes itself through one and builds
// itself from one it read (Printer_storage.cpp).
//
// Layout, in order, the versions that hold each item in brackets:
//   version (int, 7 when written); type name (wide string, the type's device
//   name); id, state (int); name (wide string); slot count (int); media type
//   count and names; page size count and names; spare number (double);
//   spare text (wide string); active (bool); print count (int);
//   [1, 2] two ints, dropped; [3..] interval count and intervals (int);
//   [4..] slot count alignment records; [5..] stored alignment count and
//   records; [6..] expanded flag (bool); [7] print job time-out (int);
//   plug-in settings byte count (int) and the bytes.
//
// Reading takes a whole record or raises: after a successful read the
// archive stands at the next record, so a list can go on past a record whose
// printer cannot be built. No count or size is trusted: nothing is reserved
// from one, and the settings block grows in bounded steps while the data
// lasts. A value, one thread at a time.

#include "jobs/PageAlignment.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class IHvArchive;

struct PrinterRecord {
    static constexpr int32_t current_version = 7;
    static constexpr int32_t oldest_version = 1;

    int32_t version = current_version;
    std::wstring type_name;
    int32_t id = 0;
    int32_t state = 0;
    std::wstring name;
    int32_t slot_count = 0;
    std::vector<std::wstring> slot_media_types;
    std::vector<std::wstring> slot_page_sizes;
    double spare_number = 0.0;
    std::wstring spare_text;
    bool active = true;
    int32_t print_count = 0;
    // Each optional is empty when the record's version has no such item.
    std::optional<std::vector<int32_t>> calibration_intervals;
    std::optional<std::vector<PageAlignment>> slot_alignments;
    // Every stored alignment, grouped by slot in key order as written.
    std::optional<std::vector<PageAlignment>> stored_alignments;
    std::optional<bool> expanded;
    std::optional<int32_t> print_job_timeout;
    // The plug-in's own settings: a memory archive's bytes, byte-order word
    // first.
    std::vector<uint8_t> plugin_settings;

    // Writes version 7; an item the record lacks is written as its default
    // (no intervals, alignments or stored alignments; expanded false;
    // time-out 120). The archive's failures pass out.
    void write(IHvArchive& archive) const;
    // Reads a record of version 1 to 7. A version outside that raises
    // osl_runtime_error with catalogue text 487 (argument text 488); a
    // negative count or size, or a slot count beyond the media types and page
    // sizes the record holds, raises 487 with argument text 0x70032; a short
    // archive raises its own error.
    void read(IHvArchive& archive);
};
