// Opening a profile, its directory and the byte layer of iccPortableIO.
#include "iccPortableIO.h"

#include "iccHeader.h"
#include "iccTrc_private.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

using Error = iccPortableIO::eIccIoError;

constexpr uint32_t header_size = 128;
constexpr uint32_t table_start = 132; // after the header and the tag count
constexpr uint32_t entry_size = 12;
constexpr uint64_t most = std::numeric_limits<uint32_t>::max();

// Each byte is widened before its shift: left as uint8_t it would be promoted to int, and a first
// byte of 0x80 or more would run into the sign bit. The bytes 00 00 00 84 give 132.
uint32_t big_endian(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Rounds up to a multiple of 4: 10 gives 13 & ~3 = 12, while 12 stays 12. The sum is 64-bit, so a
// size near the 32-bit limit passes it instead of wrapping to a small number, and the checks
// against most can see it.
uint64_t padded(uint64_t size) {
    return (size + 3) & ~uint64_t(3);
}

} // namespace

iccPortableIO::iccPortableIO() = default;

iccPortableIO::~iccPortableIO() {
    close();
}

// Returns the object to its empty state. Both open functions start here, so tags and header bytes
// put before an open are dropped by it.
void iccPortableIO::close() {
    output_.discard();
    state_ = closed;
    header_bytes_.reset();
    header_.reset();
    directory_.clear();
    tag_data_length_ = 0;
    data_base_ = 0;
    input_size_ = 0;
    if (input_.is_open())
        input_.close();
    // A failed open or read leaves error flags on the stream; they are cleared so that the next
    // profile starts with a usable one.
    input_.clear();
}

bool iccPortableIO::begin() {
    return true;
}

// The order matters: read_header comes back through get_header_data to read_input, which needs the
// open stream and input_size_. The state turns to reading only after the header and table have
// been accepted; a failure on the way ends in close, so no half-read directory remains.
bool iccPortableIO::open_read(const std::string& path) {
    close();
    try {
        input_.open(path, std::ios::binary);
        if (!input_.is_open())
            throw Error::open_failed;
        input_.seekg(0, std::ios::end);
        const std::streamoff end = input_.tellg();
        if (end < 0)
            throw Error::open_failed;
        input_size_ = uint64_t(end);
        if (!read_header(header_))
            throw Error::short_file;
        read_tag_table();
        state_ = reading;
        return true;
    } catch (Error) {
    } catch (const std::bad_alloc&) {
    }
    close();
    return false;
}

// The range is tested by subtraction, after position is known to be within the file, so a large
// position plus count cannot wrap past the test.
void iccPortableIO::read_input(uint64_t position, uint8_t* destination, size_t count) {
    if (!input_.is_open() || position > input_size_ || count > input_size_ - position)
        throw Error::short_file;
    // Flags left by an earlier short read would make the seek fail, so they go first.
    input_.clear();
    input_.seekg(std::streamoff(position));
    input_.read(reinterpret_cast<char*>(destination), std::streamsize(count));
    if (!input_ || size_t(input_.gcount()) != count)
        throw Error::short_file;
}

void iccPortableIO::read_tag_table() {
    directory_.clear();
    tag_data_length_ = 0;
    uint8_t count_bytes[4];
    // This read also proves that the file has at least 132 bytes, which keeps input_size_ -
    // table_start below from going negative. In a file of 200 bytes, (200 - 132) / 12 allows 5
    // entries at most.
    read_input(header_size, count_bytes, 4);
    const uint32_t n = big_endian(count_bytes);
    // The table must lie in the file, and every offset the profile can hold is
    // 32-bit: a count whose table passes either is refused.
    if (n > (input_size_ - table_start) / entry_size ||
        table_start + uint64_t(entry_size) * n > most)
        throw Error::short_file;
    std::vector<uint8_t> table(size_t(entry_size) * n);
    read_input(table_start, table.data(), table.size());
    // Cannot overflow in 32 bits, as the count was checked above. Offsets in the directory are
    // relative to this base: with one entry it is 144, and a tag stored at 144 gets offset 0.
    data_base_ = table_start + entry_size * n;

    for (uint32_t k = 0; k < n; ++k) {
        const uint8_t* entry = &table[size_t(k) * entry_size];
        const uint32_t signature = big_endian(entry), offset = big_endian(entry + 4),
                       size = big_endian(entry + 8);
        // Data outside the file (or inside the header and table) cannot be a
        // tag: the entry is left out, as if the table did not hold it.
        if (offset < data_base_ || offset > input_size_ || size > input_size_ - offset ||
            data_base_ + padded(uint64_t(offset - data_base_) + size) > most)
            continue;
        // Entries of one offset and size share their block. Two of one offset
        // and different sizes (a tag of no bytes among them) each keep their
        // own, so that every tag reads back as the table describes it.
        TagEntry added{signature, offset - data_base_, nullptr};
        for (const TagEntry& earlier : directory_)
            if (earlier.offset == added.offset && earlier.data->size == size)
                added.data = earlier.data;
        if (!added.data) {
            added.data = std::make_shared<Block>();
            added.data->size = size;
            // The region ends at the furthest padded end, not at the sum of the sizes, since
            // blocks in a file may overlap or stand in any order. Offset 12 with size 10 ends at
            // 24.
            tag_data_length_ = uint32_t(
                std::max<uint64_t>(tag_data_length_, padded(uint64_t(added.offset) + size)));
        }
        directory_.push_back(std::move(added));
    }
}

// The file position comes from data_base_ and the entry's offset, so a block must be loaded before
// its offset is changed. A failed read empties the bytes and leaves loaded false, so a later call
// tries again.
void iccPortableIO::load(Block& block, uint32_t offset) {
    if (block.loaded)
        return;
    try {
        block.bytes.resize(block.size);
    } catch (const std::bad_alloc&) {
        throw Error::no_memory;
    }
    try {
        read_input(uint64_t(data_base_) + offset, block.bytes.data(), block.size);
    } catch (Error) {
        block.bytes = {};
        throw;
    }
    block.loaded = true;
}

void iccPortableIO::load_all() {
    for (TagEntry& entry : directory_)
        load(*entry.data, entry.offset);
}

// The first entry wins when a table repeats a signature. The pointer leads into directory_, so
// adding or erasing an entry makes it invalid.
iccPortableIO::TagEntry* iccPortableIO::find(uint32_t signature) {
    for (TagEntry& entry : directory_)
        if (entry.signature == signature)
            return &entry;
    return nullptr;
}

// The entry must be an element of directory_ itself: it is told from the others by address, and a
// copy would count as sharing with its own original.
bool iccPortableIO::shares_block(const TagEntry& entry) const {
    for (const TagEntry& other : directory_)
        if (&other != &entry && other.data == entry.data)
            return true;
    return false;
}

bool iccPortableIO::has_tag(uint32_t signature) {
    return find(signature) != nullptr;
}

bool iccPortableIO::list_tags(std::vector<TagInfo>& tags) {
    tags.clear();
    for (const TagEntry& entry : directory_) {
        tags.push_back({entry.signature, entry.data->size, shares_block(entry)});
    }
    return true;
}

// The file's header is read once and kept; the caller gets a copy, so changing it has no effect
// until it is passed to set_header_data. With neither stored bytes nor an open file the answer is
// false.
bool iccPortableIO::get_header_data(std::unique_ptr<uint8_t[]>& data) {
    data.reset();
    try {
        if (!header_bytes_) {
            std::array<uint8_t, header_size> bytes;
            read_input(0, bytes.data(), header_size);
            header_bytes_ = bytes;
        }
        data.reset(new uint8_t[header_size]);
        std::memcpy(data.get(), header_bytes_->data(), header_size);
        return true;
    } catch (Error) {
    } catch (const std::bad_alloc&) {
    }
    header_bytes_.reset();
    return false;
}

// The caller must supply 128 bytes, as no length is passed. They stay in memory until
// write_profile writes them.
bool iccPortableIO::set_header_data(const uint8_t* data) {
    if (!data)
        return false;
    std::array<uint8_t, header_size> bytes;
    std::memcpy(bytes.data(), data, header_size);
    header_bytes_ = bytes;
    return true;
}

bool iccPortableIO::get_tag_data(uint32_t signature, std::unique_ptr<uint8_t[]>& data,
                                 uint32_t& size) {
    size = 0;
    TagEntry* entry = find(signature);
    if (!entry)
        return false;
    data.reset();
    try {
        load(*entry->data, entry->offset);
        const Block& block = *entry->data;
        // A tag of no bytes still gives a non-null block, with size 0.
        data.reset(new uint8_t[std::max<size_t>(block.size, 1)]);
        std::copy(block.bytes.begin(), block.bytes.end(), data.get());
        size = block.size;
        return true;
    } catch (Error) {
    } catch (const std::bad_alloc&) {
    }
    data.reset();
    return false;
}

// Puts a new block at the end of the data region, replacing any entry of this signature. The input
// is copied and the needed blocks are loaded before the directory changes, so a failure there
// leaves the tags as they were.
bool iccPortableIO::put_tag_data(uint32_t signature, const uint8_t* data, uint32_t size) {
    if (!data && size > 0)
        return false;
    try {
        auto block = std::make_shared<Block>();
        block->size = size;
        block->bytes.assign(data, data + size);
        block->loaded = true;

        TagEntry* existing = find(signature);
        // A block that another entry still uses stays where it is; only a block used by this entry
        // alone frees its space. Replacing a lone tag of 10 bytes frees 12, so a tag at offset 12
        // behind it moves to 0.
        const bool moves = existing && !shares_block(*existing);
        const uint64_t freed = moves ? padded(existing->data->size) : 0;
        const uint64_t entries = directory_.size() + (existing ? 0 : 1);
        // The whole profile must stay addressable by its 32-bit offsets.
        if (table_start + entry_size * entries + (tag_data_length_ - freed) + padded(size) > most)
            throw Error::bad_state;
        if (existing) {
            if (moves) {
                // Data behind the removed block move down: they must be in
                // memory, as the file no longer says where they are.
                for (TagEntry& entry : directory_)
                    if (&entry != existing)
                        load(*entry.data, entry.offset);
                const uint32_t removed_at = existing->offset;
                for (TagEntry& entry : directory_)
                    if (entry.offset > removed_at)
                        // An entry inside the removed block (a damaged table)
                        // keeps its place in the order at the block's offset.
                        entry.offset = entry.offset - removed_at >= freed
                                           ? entry.offset - uint32_t(freed)
                                           : removed_at;
                tag_data_length_ -= uint32_t(freed);
            }
            // The position is worked out from the pointer, which still holds here because nothing
            // has been added to or removed from the vector since find.
            directory_.erase(directory_.begin() + (existing - directory_.data()));
        }
        directory_.push_back({signature, tag_data_length_, std::move(block)});
        tag_data_length_ += uint32_t(padded(size));
        return true;
    } catch (Error) {
    } catch (const std::bad_alloc&) {
    }
    return false;
}

// Adds a second name for a block without adding data, so tag_data_length_ stays as it is. A
// signature already present is refused, not replaced.
bool iccPortableIO::link_tag(uint32_t existing, uint32_t added) {
    const TagEntry* entry = find(existing);
    if (!entry || find(added))
        return false;
    try {
        const TagEntry link{added, entry->offset, entry->data};
        directory_.push_back(link);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
