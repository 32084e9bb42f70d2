/*
 * Turns a page file with one IFD per separation into lines that carry the separations side by
 * side. The stage loop takes the page messages, copies what it needs from them and reads the file
 * at once. Reading has two passes: the first loads names and strip tables and checks strip sizes,
 * the second decodes. The page begin is sent between the two, so a file refused by the first pass
 * has sent nothing downstream. The index in the separations array is both the IFD number and the
 * plane number, and an empty entry is a separation without data.
 */
#include "printers/HVFSepsReader.h"

#include "foundation/FileUtilities.h"
#include "foundation/ImageMessages.h"
#include "foundation/JobMessages.h"
#include "foundation/PageMessages.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "hvf/HVFFormat.h"
#include "hvf/PackBits.h"
#include "hvf/TIFFFile.h"
#include "hvf/TIFFUtil.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t no_page_text = 0x60002;
constexpr uint32_t damaged_file_text = 0x60015;
constexpr uint32_t page_file_prefix_text = 0x6000e;
constexpr uint32_t too_many_separations_text = 0x80003;
constexpr uint32_t not_separations_text = 0x80004;
constexpr uint16_t ink_set_separations = 2;
// The buffer in ink_name is one unit longer and starts zeroed, so the name stays terminated even
// if the tag fills all 64 units.
constexpr uint32_t longest_ink_name = 64; // code units with the NUL
constexpr size_t process_separations = 4;
constexpr int32_t packbits_packet = 128;

// One separation of the file that has data.
struct Separation {
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> counts;
    std::vector<uint8_t> strip;
};

// An empty result is how the caller recognises an IFD without data, whether the tag could not be
// read or holds an empty name.
std::wstring ink_name(TIFFFile& file, uint32_t ifd) {
    std::array<wchar_t, longest_ink_name + 1> name{};
    if (!file.get_wide_tag(ifd, hvf_tag::ink_names, longest_ink_name, name.data()))
        return {};
    return std::wstring(name.data());
}

} // namespace

HVFSepsReader::HVFSepsReader() = default;
HVFSepsReader::~HVFSepsReader() = default;

void HVFSepsReader::process() {
    handle_message(next_of<JobBeginMessage>().release());
    // The loop has no exit of its own; it ends when message handling throws. Messages other than a
    // page begin, the job end among them, go to the inherited handler.
    for (;;) {
        Message* message = next_message(source_.get());
        auto* page = dynamic_cast<PageBeginMessage*>(message);
        if (page == nullptr) {
            handle_message(message);
            continue;
        }
        // The strings are copies, because the message is deleted before the file is read.
        const std::wstring path = page->get_file_name();
        const std::wstring name = page->get_page_name();
        const int32_t number = page->get_page_number();
        delete page;
        // The file is opened after the writer's page end has arrived, not at its page begin.
        delete next_of<PageEndMessage>().release();
        read_separations_page(path, name, number);
    }
}

void HVFSepsReader::read_separations_page(const std::wstring& path, const std::wstring& name,
                                          int32_t page_number) {
    {
        TIFFFile file;
        file.open(path, false, true);
        TIFFUtil util(&file, path);
        const std::wstring prefix = format_text1(page_file_prefix_text, path);
        const uint32_t ifds = file.ifd_count();
        if (ifds == 0)
            throw osl_runtime_error(format_text1(no_page_text, prefix));
        // The separations array below has hvf_max_separations entries and is indexed by IFD, so
        // this check also keeps that index in range.
        if (ifds > uint32_t(hvf_max_separations))
            throw osl_runtime_error(format_text2(too_many_separations_text, std::to_wstring(ifds),
                                                 std::to_wstring(hvf_max_separations)));

        PageGeometry geometry;
        bool unit_given = false;
        // Size, resolution and strip layout come from IFD 0 and are applied to all separations of
        // the page.
        util.get_page_geometry(0, geometry.pixels_per_line, geometry.lines, unit_given,
                               geometry.x_resolution, geometry.y_resolution);
        geometry.more = {1, 0};
        uint32_t rows_per_strip = 0;
        uint32_t offset_count = 0;
        uint32_t count_count = 0;
        util.get_strip_info(0, rows_per_strip, offset_count, count_count, true);
        const int32_t width = std::max(geometry.pixels_per_line, 0);
        const int32_t lines = std::max(geometry.lines, 0);

        std::vector<std::wstring> spots;
        std::vector<std::wstring> process;
        std::array<std::unique_ptr<Separation>, hvf_max_separations> separations;
        for (uint32_t i = 0; i < ifds; ++i) {
            const std::wstring ink = ink_name(file, i);
            // The name lists close up over missing inks while the planes keep their IFD number. If
            // IFD 1 has no name and IFD 0 has one, the ink of IFD 2 is the second process name but
            // still plane 2.
            if (ink.empty())
                continue;
            (i < process_separations ? process : spots).push_back(ink);
            // Zero stands for a missing tag and is refused below like any other value than 2.
            uint16_t ink_set = 0;
            if (file.get_count(i, hvf_tag::ink_set) == 1)
                file.get_short_tag(i, hvf_tag::ink_set, 1, &ink_set);
            if (ink_set != ink_set_separations)
                throw osl_runtime_error(
                    format_text2(not_separations_text, prefix, std::to_wstring(ink_set)));
            auto separation = std::make_unique<Separation>();
            util.get_strip_tables(i, offset_count, separation->offsets, count_count,
                                  separation->counts);
            // The buffer fits the largest strip of this separation and is used again for each of
            // its strips.
            separation->strip.resize(
                *std::max_element(separation->counts.begin(), separation->counts.end()));
            separations[i] = std::move(separation);
        }

        // A coded row takes at least two bytes for every 128 pixels: a strip
        // too short for its rows is a damaged file, refused before any line
        // is made for it.
        const uint64_t least_row = 2 * ((uint64_t(width) + packbits_packet - 1) / packbits_packet);
        // Rows per strip is cut to the page height so that it fits an int32_t. A page of 0 lines
        // leaves at most 1, and the strips then yield no lines.
        const int32_t rows =
            int32_t(std::min<uint64_t>(rows_per_strip, uint64_t(std::max(lines, 1))));
        int32_t line = 0;
        for (const auto& separation : separations) {
            if (!separation)
                continue;
            for (size_t s = 0, first = 0; s < separation->counts.size();
                 ++s, first += size_t(rows)) {
                const uint64_t in_strip =
                    uint64_t(std::clamp<int64_t>(int64_t(lines) - int64_t(first), 0, rows));
                // At 2550 pixels the least row is 2 * 20 = 40 bytes, so a strip of 100 rows with
                // fewer than 4000 coded bytes is refused.
                if (in_strip * least_row > separation->counts[s])
                    throw osl_runtime_error(get_text(damaged_file_text));
            }
        }

        auto* begin = new PageBeginMessage(geometry, page_number, name, id_, page_colour_separated);
        // The names are moved in before handle_message takes the message over.
        begin->spot_names() = std::move(spots);
        begin->process_names() = std::move(process);
        handle_message(begin);

        progress_done_ = 0;
        progress_total_ = int32_t(offset_count);
        // A line needs the same row from each separation, so strip s of all of them is loaded
        // together. This holds one strip per separation in memory, not the whole page.
        for (uint32_t s = 0; s < offset_count; ++s) {
            std::array<const uint8_t*, hvf_max_separations> cursor{};
            for (size_t i = 0; i < separations.size(); ++i)
                if (Separation* separation = separations[i].get()) {
                    file.read_at(separation->offsets[s], separation->counts[s],
                                 separation->strip.data());
                    // The cursor keeps its place between rows: the decoder has to move it on to
                    // the next row, since this loop does not.
                    cursor[i] = separation->strip.data();
                }
            const int32_t in_strip = std::clamp(lines - line, 0, rows);
            for (int32_t r = 0; r < in_strip; ++r) {
                auto image = std::make_unique<ImageLineMessage>(width);
                for (size_t i = 0; i < separations.size(); ++i)
                    if (Separation* separation = separations[i].get()) {
                        // Each plane gets its own buffer, which the message takes over. A
                        // separation without data gets no plane.
                        ImageData::Buffer plane(new uint8_t[size_t(width)]);
                        uint8_t* out = plane.get();
                        packbits_decode(cursor[i], separation->strip.data() + separation->counts[s],
                                        out, width);
                        image->put_separation(int32_t(i), std::move(plane));
                    }
                forward(image.release());
            }
            line += in_strip;
            progress_done_ = int32_t(s) + 1;
        }
        handle_message(new PageEndMessage(id_));
    }
    // Only once the file is closed: an open file cannot be deleted.
    delete_file(path);
}
