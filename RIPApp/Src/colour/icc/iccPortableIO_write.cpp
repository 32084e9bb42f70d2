// Writing a profile: the layout of the tag data, the total size and profile
// id in the header, and the file written beside its target.
#include "iccPortableIO.h"

#include "iccHeader.h"
#include "iccProfileId.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

using Error = iccPortableIO::eIccIoError;

constexpr uint32_t table_start = 132;
constexpr uint32_t entry_size = 12;

uint64_t padded(uint64_t size) {
    return (size + 3) & ~uint64_t(3);
}

// Most significant byte first: 168 is stored as 00 00 00 A8.
void put_u32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

} // namespace

// Since close empties the object, the header and tags must be put after this call. The path is
// kept so that a later commit can open the output again.
bool iccPortableIO::open_write(const std::string& path) {
    close();
    if (output_.open(path) != 0)
        return false;
    output_path_ = path;
    state_ = writing;
    return true;
}

// A profile opened for reading has nothing to write and answers true; a closed one answers false.
// The state stays writing either way, so a commit can be repeated after more tags are put or after
// a failure.
bool iccPortableIO::commit() {
    if (state_ == reading)
        return true;
    if (state_ != writing)
        return false;
    try {
        write_profile();
        return true;
    } catch (Error) {
    } catch (const std::bad_alloc&) {
    }
    output_.discard();
    return false;
}

// Any output pending from open_write is discarded first. The state is set to writing only so that
// commit does its work, and ends as reading whether or not the file was written.
bool iccPortableIO::write_file(const std::string& path) {
    output_.discard();
    bool written = false;
    if (output_.open(path) == 0) {
        output_path_ = path;
        state_ = writing;
        written = begin() && commit();
    }
    output_.discard();
    state_ = reading;
    return written;
}

// The result points into directory_, so entries must not be added or removed while it is in use.
std::vector<const iccPortableIO::TagEntry*> iccPortableIO::lay_out() {
    std::vector<TagEntry*> firsts;
    for (TagEntry& entry : directory_)
        if (std::none_of(firsts.begin(), firsts.end(),
                         [&](const TagEntry* f) { return f->data == entry.data; }))
            firsts.push_back(&entry);
    // Blocks at equal offsets, such as an empty one and its neighbour, keep their directory order.
    std::stable_sort(firsts.begin(), firsts.end(),
                     [](const TagEntry* a, const TagEntry* b) { return a->offset < b->offset; });
    uint64_t offset = 0;
    std::vector<const TagEntry*> blocks;
    for (TagEntry* first : firsts) {
        const uint64_t size = padded(first->data->size);
        // Every entry sharing the block gets its new offset. Blocks of 10 and 5 bytes land at 0
        // and 12, and the region is 20 bytes long.
        for (TagEntry& entry : directory_)
            if (entry.data == first->data)
                entry.offset = uint32_t(offset);
        blocks.push_back(first);
        offset += size;
        // Checked after each block, so the offset narrowed to 32 bits in the next round is known
        // to fit.
        if (table_start + uint64_t(entry_size) * directory_.size() + offset >
            std::numeric_limits<uint32_t>::max())
            throw Error::bad_state;
    }
    tag_data_length_ = uint32_t(offset);
    return blocks;
}

void iccPortableIO::write_profile() {
    if (!header_bytes_)
        throw Error::bad_state;
    // Everything is read before anything is written, so that writing over
    // the file being read loses nothing.
    load_all();
    const std::vector<const TagEntry*> blocks = lay_out();
    const uint32_t n = uint32_t(directory_.size());
    // Directory offsets are relative, those in the file absolute: with two tags the data start at
    // 132 + 24 = 156, and a tag at offset 12 is stored as 168.
    const uint32_t data_start = table_start + entry_size * n;

    std::array<uint8_t, 128>& header = *header_bytes_;
    // The total size has to be in the header before the profile id is computed from it.
    put_u32(header.data(), data_start + tag_data_length_);
    std::vector<uint8_t> table(4 + size_t(entry_size) * n);
    put_u32(table.data(), n);
    for (uint32_t k = 0; k < n; ++k) {
        const TagEntry& entry = directory_[k];
        uint8_t* p = &table[4 + size_t(entry_size) * k];
        put_u32(p, entry.signature);
        put_u32(p + 4, entry.offset + data_start);
        put_u32(p + 8, entry.data->size);
    }

    const uint8_t zeros[4] = {};
    iccProfileId id(header);
    id.add(table);
    // The id is fed the table, blocks and padding in the order they are written below; a change to
    // one sequence needs the same change in the other. A block of 10 bytes is followed by 2 zeros.
    for (const TagEntry* block : blocks) {
        id.add(block->data->bytes);
        id.add({zeros, size_t(padded(block->data->size) - block->data->size)});
    }
    const iccProfileId::Id digest = id.finish();
    std::copy(digest.begin(), digest.end(), header.begin() + 84);
    // Keeps the parsed header in step with the bytes about to be written.
    if (header_)
        header_->set_profile_id(digest);

    // The output is no longer open when an earlier commit has finished or failed, so it is opened
    // again at the same path.
    if (!output_.is_open() && output_.open(output_path_) != 0)
        throw Error::open_failed;
    // Once a write fails, ok skips the remaining ones and the output is not committed; the throw
    // leads the caller to discard it.
    bool ok = output_.write(header.data(), header.size()) == 0 &&
              output_.write(table.data(), table.size()) == 0;
    for (const TagEntry* block : blocks) {
        const std::vector<uint8_t>& bytes = block->data->bytes;
        ok = ok && output_.write(bytes.data(), bytes.size()) == 0 &&
             output_.write(zeros, size_t(padded(bytes.size()) - bytes.size())) == 0;
    }
    if (!ok || output_.commit() != 0)
        throw Error::short_file;
}
