#pragma once
// ICC profile files on disk, big-endian as ICC.1 lays them out: the 128-byte
// header, the tag count, the tag table (signature, offset from the start of
// the file, size) and the tag data, each tag padded with zeros to a multiple
// of 4.
//
// States: 0 closed (made, close, a failed open), 1 reading (open_read,
// write_file), 2 writing (open_write). The byte and typed operations work in
// any state: tags can be put and taken whenever, and write_file writes
// whatever is held.
//
// Reading: opening reads only the header and the tag table. A tag's data are
// read when the tag is first asked for and then kept. Table entries whose
// data lie outside the file are refused (left out of the directory); entries
// with the same offset and size share one block.
//
// Writing: tags put get consecutive offsets in the order they are put;
// entries sharing a block (link_tag) keep one copy of it. commit (in state 2)
// and write_file load every tag not yet loaded first, so a profile written
// over the file it came from keeps all its tags; the data are laid out in the
// order of their offsets without gaps, the total size and (from version 4.0)
// the profile id go into the header, and the file is written beside its
// target and moved over it only when complete (platform/AtomicSave.h).
//
// One thread at a time; nothing is shared between objects.

#include "iccProfileIO.h"
#include "platform/AtomicSave.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class iccPortableIO : public iccProfileIO {
public:
    enum class eIccIoError { open_failed = 0, short_file = 1, no_memory = 3, bad_state = 4 };
    enum State { closed = 0, reading = 1, writing = 2 };

    iccPortableIO();
    ~iccPortableIO() override;

    bool open_read(const std::string& path) override;
    bool open_write(const std::string& path) override;
    bool write_file(const std::string& path) override;
    void close() override;
    bool begin() override;
    bool commit() override;
    bool link_tag(uint32_t existing, uint32_t added) override;
    bool list_tags(std::vector<TagInfo>& tags) override;
    bool has_tag(uint32_t signature) override;
    bool get_header_data(std::unique_ptr<uint8_t[]>& data) override;
    bool set_header_data(const uint8_t* data) override;
    bool get_tag_data(uint32_t signature, std::unique_ptr<uint8_t[]>& data,
                      uint32_t& size) override;
    bool put_tag_data(uint32_t signature, const uint8_t* data, uint32_t size) override;

    State state() const { return state_; }
    // The header parsed while opening, or null.
    const iccHeader* header() const { return header_.get(); }
    // The length of the tag data region: the end of the last tag, padded.
    uint32_t tag_data_length() const { return tag_data_length_; }

private:
    struct Block {
        uint32_t size = 0;
        bool loaded = false;
        std::vector<uint8_t> bytes;
    };
    struct TagEntry {
        uint32_t signature;
        uint32_t offset; // from the start of the tag data region
        std::shared_ptr<Block> data;
    };

    void read_tag_table();
    void read_input(uint64_t position, uint8_t* destination, size_t count);
    void load(Block& block, uint32_t offset);
    void load_all();
    TagEntry* find(uint32_t signature);
    bool shares_block(const TagEntry& entry) const;
    // The distinct blocks in the order of their offsets, moved to consecutive
    // offsets from 0; the tag data length follows.
    std::vector<const TagEntry*> lay_out();
    void write_profile();

    State state_ = closed;
    std::ifstream input_;
    uint64_t input_size_ = 0;
    platform::AtomicSave output_;
    std::string output_path_;
    std::optional<std::array<uint8_t, 128>> header_bytes_;
    std::unique_ptr<iccHeader> header_;
    std::vector<TagEntry> directory_;
    uint32_t tag_data_length_ = 0;
    uint32_t data_base_ = 0;
};
