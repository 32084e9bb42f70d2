/*
 * Turns a PrinterRecord into a sequential archive stream and back. The code writes no tags between
 * items, so write and read must name them in the same order. Read takes the version first and
 * branches on it, while write produces just the current layout. Counts that drive a loop pass
 * through one checked helper on the way in, and a failed check ends in an exception.
 */
#include "printers/PrinterRecord.h"

#include "foundation/ArchiveValues.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

#include <algorithm>

namespace {

constexpr uint32_t unreadable_record_text = 487;
constexpr uint32_t unknown_version_text = 488;
constexpr uint32_t damaged_count_text = 0x70032;
constexpr int32_t default_timeout = 120;
// The settings block grows by at most this much before its bytes are there,
// so a damaged size runs out of data long before it could exhaust memory.
constexpr uint32_t settings_piece = 64 * 1024;

[[noreturn]] void unreadable(uint32_t reason) {
    throw osl_runtime_error(format_text1(unreadable_record_text, get_text(reason)));
}

// Zero passes and means an empty list. A negative count must stop here: the loops below would take
// it as empty, and read_block casts the result to unsigned, where -1 would become 4294967295.
int32_t read_count(IHvArchive& archive) {
    int32_t count = 0;
    archive >> count;
    if (count < 0)
        unreadable(damaged_count_text);
    return count;
}

void write_texts(IHvArchive& archive, const std::vector<std::wstring>& texts) {
    archive << static_cast<int32_t>(texts.size());
    for (const std::wstring& text : texts)
        archive << text;
}

std::vector<std::wstring> read_texts(IHvArchive& archive) {
    std::vector<std::wstring> texts;
    for (int32_t n = read_count(archive); n > 0; --n) {
        std::wstring text;
        archive >> text;
        texts.push_back(std::move(text));
    }
    return texts;
}

// The caller supplies the count because slot alignments have none of their own in the stream: they
// use the slot count, which read has bounded by then.
std::vector<PageAlignment> read_alignments(IHvArchive& archive, int32_t count) {
    std::vector<PageAlignment> alignments;
    for (; count > 0; --count) {
        PageAlignment alignment;
        alignment.read(archive);
        alignments.push_back(std::move(alignment));
    }
    return alignments;
}

std::vector<uint8_t> read_block(IHvArchive& archive) {
    std::vector<uint8_t> block;
    // A size of 150000 is read as pieces of 65536, 65536 and 18928 bytes; a size of 0 reads
    // nothing.
    for (uint32_t left = static_cast<uint32_t>(read_count(archive)); left > 0;) {
        const uint32_t piece = std::min(left, settings_piece);
        const size_t at = block.size();
        block.resize(at + piece);
        // The address is taken after the resize, which may have moved the buffer.
        archive.Read(block.data() + at, piece);
        left -= piece;
    }
    return block;
}

} // namespace

void PrinterRecord::write(IHvArchive& archive) const {
    // The constant goes out, not the version member, so a record read as version 2 is written as
    // version 7.
    archive << current_version << type_name << id << state << name << slot_count;
    write_texts(archive, slot_media_types);
    write_texts(archive, slot_page_sizes);
    archive << spare_number << spare_text << active << print_count;
    // Both choices below are const lvalues, so the reference binds without a copy; the empty
    // vector must therefore outlive the loop.
    const std::vector<int32_t> no_intervals;
    const std::vector<int32_t>& intervals =
        calibration_intervals ? *calibration_intervals : no_intervals;
    archive << static_cast<int32_t>(intervals.size());
    for (const int32_t days : intervals)
        archive << days;
    // The reader takes exactly slot count records: a short list is padded.
    const std::vector<PageAlignment> none;
    const std::vector<PageAlignment>& per_slot = slot_alignments ? *slot_alignments : none;
    // With a slot count of 3 and one alignment held, that one and two default ones are written;
    // alignments beyond the slot count are left out.
    for (int32_t i = 0; i < slot_count; ++i)
        (size_t(i) < per_slot.size() ? per_slot[size_t(i)] : PageAlignment()).write(archive);
    const std::vector<PageAlignment>& stored = stored_alignments ? *stored_alignments : none;
    archive << static_cast<int32_t>(stored.size());
    for (const PageAlignment& alignment : stored)
        alignment.write(archive);
    archive << expanded.value_or(false) << print_job_timeout.value_or(default_timeout);
    archive << static_cast<int32_t>(plugin_settings.size());
    if (!plugin_settings.empty())
        archive.Write(plugin_settings.data(), static_cast<uint32_t>(plugin_settings.size()));
}

// The reset keeps optionals of an earlier read out of a record whose version lacks them. When an
// item raises, the fields read before it stay set, so the contents count only after a normal
// return.
void PrinterRecord::read(IHvArchive& archive) {
    *this = PrinterRecord();
    archive >> version;
    if (version < oldest_version || version > current_version)
        unreadable(unknown_version_text);
    archive >> type_name >> id >> state >> name;
    slot_count = read_count(archive);
    slot_media_types = read_texts(archive);
    slot_page_sizes = read_texts(archive);
    // Every slot has its media and page size: a larger count is damage, and
    // older records hold nothing else that would bound it.
    if (size_t(slot_count) > std::max(slot_media_types.size(), slot_page_sizes.size()))
        unreadable(damaged_count_text);
    archive >> spare_number >> spare_text >> active >> print_count;
    // No field takes these two ints, but they must be consumed: otherwise the first would be read
    // as the size of the plug-in settings.
    if (version <= 2) {
        int32_t dropped[2] = {};
        archive >> dropped[0] >> dropped[1];
    }
    // The tests from here on are cumulative: version 5 takes intervals, slot alignments and stored
    // alignments, and leaves expanded and print_job_timeout empty.
    if (version >= 3) {
        std::vector<int32_t> intervals;
        for (int32_t n = read_count(archive); n > 0; --n) {
            int32_t days = 0;
            archive >> days;
            intervals.push_back(days);
        }
        // Set even for a count of zero, which tells a record without intervals from an older one
        // that could not hold them.
        calibration_intervals = std::move(intervals);
    }
    if (version >= 4)
        slot_alignments = read_alignments(archive, slot_count);
    if (version >= 5)
        stored_alignments = read_alignments(archive, read_count(archive));
    if (version >= 6) {
        bool flag = false;
        archive >> flag;
        expanded = flag;
    }
    if (version >= 7) {
        int32_t seconds = 0;
        archive >> seconds;
        print_job_timeout = seconds;
    }
    plugin_settings = read_block(archive);
}
