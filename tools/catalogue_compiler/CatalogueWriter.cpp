/*
 * Lays out a text catalogue in memory and returns its bytes. Entries are first checked and sorted
 * into groups with their texts already encoded, because the offsets depend on encoded sizes. A
 * sizing pass then finds where the indexes and texts begin and refuses an oversized result before
 * output starts. The output passes walk the same ordered maps in the same order, which is what
 * makes the stored offsets match the places where the texts land.
 */
#include "CatalogueWriter.h"

#include <map>

namespace catalogue_compiler {
namespace {

// Valid ids allow groups 0 to 32767, which is 32768 of them, so this limit can be hit even when
// each id is valid.
constexpr size_t max_groups = 0x7FFF;
// Text offsets are read as signed 32-bit values.
constexpr uint64_t max_file_size = 0x7FFFFFFF;

// Appends integers in the chosen byte order, whatever the order of the machine it runs on.
class ByteWriter {
public:
    explicit ByteWriter(platform::ByteOrder order) : order_(order) {}

    void u16(uint16_t v) {
        if (order_ == platform::ByteOrder::little_endian) {
            out_ += static_cast<char>(v & 0xFF);
            out_ += static_cast<char>(v >> 8);
        } else {
            out_ += static_cast<char>(v >> 8);
            out_ += static_cast<char>(v & 0xFF);
        }
    }
    // Both the halves and the bytes within them follow the order: 0x12345678 becomes 78 56 34 12
    // in little-endian and 12 34 56 78 in big-endian.
    void u32(uint32_t v) {
        if (order_ == platform::ByteOrder::little_endian) {
            u16(static_cast<uint16_t>(v & 0xFFFF));
            u16(static_cast<uint16_t>(v >> 16));
        } else {
            u16(static_cast<uint16_t>(v >> 16));
            u16(static_cast<uint16_t>(v & 0xFFFF));
        }
    }
    void bytes(const std::string& b) { out_ += b; }
    // Moves the buffer out, so this is the last call on a writer.
    std::string take() { return std::move(out_); }

private:
    platform::ByteOrder order_;
    std::string out_;
};

struct Group {
    // The highest number in the group, which exceeds texts.size() when numbers are absent.
    uint32_t count = 0;
    std::map<uint32_t, std::string> texts; // number -> encoded text
};

std::string encode(const std::wstring& text, platform::ByteOrder order, TextKind kind) {
    // UTF-8 is a byte sequence, so the byte order affects just the integers around such texts.
    if (kind == TextKind::eight_bit)
        return platform::to_utf8(text);
    return platform::utf16_to_bytes(platform::to_utf16(text), order);
}

std::map<uint32_t, Group> group_entries(const std::vector<CatalogueEntry>& entries,
                                        platform::ByteOrder order, TextKind kind) {
    std::map<uint32_t, Group> groups;
    for (size_t i = 0; i < entries.size(); ++i) {
        const uint32_t id = entries[i].id;
        // Checked here as well as in the parser, since entries can be built without it. Strict
        // rising also rules out duplicates, so the emplace below cannot drop a text.
        if (i > 0 && id <= entries[i - 1].id)
            throw CatalogueError("ids must rise: " + std::to_string(id) + " follows " +
                                 std::to_string(entries[i - 1].id));
        if (!is_valid_id(id))
            throw CatalogueError("id " + std::to_string(id) +
                                 " is out of range: groups and numbers run from 0 and 1 to 32767");
        Group& g = groups[id >> 16];
        g.count = id & 0xFFFF; // ids rise, so the last number of a group is its count
        g.texts.emplace(g.count, encode(entries[i].text, order, kind));
    }
    return groups;
}

} // namespace

std::string write_catalogue(const std::vector<CatalogueEntry>& entries, platform::ByteOrder order,
                            TextKind kind) {
    const auto groups = group_entries(entries, order, kind);
    if (groups.size() > max_groups)
        throw CatalogueError("a catalogue holds at most 32767 groups");

    // Example with ids 0x30003 and 0x50001: two groups put the first index at 10 + 16 = 26. Counts
    // 3 and 1 make four index entries of 8 bytes, so the second index is at 50 and the texts start
    // at 58.
    uint64_t index_offset = 10 + 8 * uint64_t(groups.size());
    uint64_t text_offset = index_offset;
    for (const auto& [number, group] : groups)
        text_offset += 8 * uint64_t(group.count);
    uint64_t end = text_offset;
    for (const auto& [number, group] : groups)
        for (const auto& [n, text] : group.texts)
            end += text.size();
    // Tested in 64 bits before anything is written; after it, the casts of offsets and sizes to 32
    // bits below lose nothing.
    if (end > max_file_size)
        throw CatalogueError("the catalogue would exceed 2 GB");

    ByteWriter out(order);
    out.u32(kind == TextKind::eight_bit ? eight_bit_kind : utf16_kind); // 32-bit kind word
    out.u32(0);                                                         // unused value
    out.u16(static_cast<uint16_t>(groups.size()));
    for (const auto& [number, group] : groups) {
        out.u16(static_cast<uint16_t>(number));
        out.u16(static_cast<uint16_t>(group.count));
        out.u32(static_cast<uint32_t>(index_offset));
        index_offset += 8 * uint64_t(group.count);
    }
    for (const auto& [number, group] : groups) {
        // Runs over the numbers and not over the map, so absent ones still take their 8 bytes and
        // number n stays at position n - 1. An empty text differs from an absent one: its size is
        // 0 but its offset is not.
        for (uint32_t n = 1; n <= group.count; ++n) {
            const auto text = group.texts.find(n);
            if (text == group.texts.end()) {
                out.u32(0);
                out.u32(0);
            } else {
                out.u32(static_cast<uint32_t>(text_offset));
                out.u32(static_cast<uint32_t>(text->second.size()));
                text_offset += text->second.size();
            }
        }
    }
    // Must visit the texts in the order in which the index loop advanced text_offset, or the
    // offsets would point at other texts.
    for (const auto& [number, group] : groups)
        for (const auto& [n, text] : group.texts)
            out.bytes(text);
    return out.take();
}

} // namespace catalogue_compiler
