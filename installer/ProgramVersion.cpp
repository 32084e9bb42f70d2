/*
 * Finds a program's version by walking its ELF section table and reading just the note sections,
 * never the whole file. read_version_block does the walking through a read callback, read_notes
 * picks the matching notes out of each section, and get_file_version supplies the callback for a
 * file on disk. Version and model gather across sections and are joined only at the end. A failed
 * read gives up the whole search, whereas a section that is too big or lies outside the file is
 * merely skipped.
 */
#include "ProgramVersion.h"

#include "platform/FullIo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace mendrel {
namespace {

constexpr size_t elf_header_size = 64;
constexpr size_t section_header_size = 64;
constexpr uint32_t section_type_note = 7;
// Note sections are a few hundred bytes; a bigger one is not ours and is
// passed over rather than read.
constexpr uint64_t max_note_section = 64 * 1024;

// Put together byte by byte, so neither the alignment of p nor the host's byte order matters.
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint64_t le64(const uint8_t* p) {
    return le32(p) | static_cast<uint64_t>(le32(p + 4)) << 32;
}

// Rounds up to a multiple of four: 5 gives 8, and 8 stays 8. The 64-bit parameter matters, since a
// 32-bit size of 0xFFFFFFFF would wrap to 0 instead of becoming 0x100000000.
uint64_t padded(uint64_t size) {
    return (size + 3) & ~uint64_t{3};
}

// Takes what the notes of one section say about the version.
void read_notes(std::span<const uint8_t> notes, std::optional<ProgramVersion>& version,
                std::string& model) {
    // sizeof counts the closing zero byte, so the owner's size is 8 for seven letters, as the
    // note's name size must be.
    constexpr size_t owner_size = sizeof(version_note_owner);
    size_t pos = 0;
    // pos never passes the end, so the subtraction cannot wrap. Each note starts with three 32-bit
    // words, 12 bytes.
    while (notes.size() - pos >= 12) {
        const uint32_t name_size = le32(&notes[pos]);
        const uint32_t desc_size = le32(&notes[pos + 4]);
        const uint32_t type = le32(&notes[pos + 8]);
        pos += 12;
        const uint64_t name_space = padded(name_size);
        // Compared with what is left, not added to pos first. A note that overruns the section
        // ends the scan, but what earlier notes gave is kept.
        if (name_space > notes.size() - pos)
            return;
        const uint8_t* name = &notes[pos];
        pos += static_cast<size_t>(name_space);
        const uint64_t desc_space = padded(desc_size);
        if (desc_space > notes.size() - pos)
            return;
        const uint8_t* desc = &notes[pos];
        pos += static_cast<size_t>(desc_space);
        // The size is compared first, which keeps memcmp within the name's own bytes. Notes of
        // other owners are stepped over, as pos already stands at the next one.
        if (name_size != owner_size || std::memcmp(name, version_note_owner, owner_size) != 0)
            continue;
        if (type == note_type_file_version && desc_size == 8) {
            const uint32_t high = le32(desc);
            const uint32_t low = le32(desc + 4);
            version =
                ProgramVersion{{static_cast<uint16_t>(high >> 16), static_cast<uint16_t>(high),
                                static_cast<uint16_t>(low >> 16), static_cast<uint16_t>(low)},
                               {}};
        } else if (type == note_type_press_model) {
            const auto* text = reinterpret_cast<const char*>(desc);
            // The length is capped at desc_size, so a text without its zero byte is not read past
            // the note.
            model.assign(text, strnlen(text, desc_size));
        }
    }
}

} // namespace

std::optional<ProgramVersion> read_version_block(uint64_t file_size, const ReadAt& read) {
    uint8_t header[elf_header_size];
    if (file_size < elf_header_size || !read(0, header))
        return std::nullopt;
    if (std::memcmp(header,
                    "\x7f"
                    "ELF",
                    4) != 0 ||
        header[4] != 2 /* 64-bit */ || header[5] != 1 /* little-endian */ || header[6] != 1)
        return std::nullopt;
    const uint64_t table = le64(header + 0x28);
    const uint64_t entry_size = le16(header + 0x3a);
    const uint64_t count = le16(header + 0x3c);
    // Dividing avoids an overflow that count * entry_size could meet. With 1000 bytes, the table
    // at 800 and entries of 64, 200 / 64 allows 3 sections, so 4 are turned down. The entry size
    // is tested first, which also rules out dividing by zero.
    if (entry_size < section_header_size || table > file_size ||
        count > (file_size - table) / entry_size)
        return std::nullopt;

    std::optional<ProgramVersion> version;
    std::string model;
    std::vector<uint8_t> notes;
    for (uint64_t i = 0; i < count; ++i) {
        uint8_t section[section_header_size];
        if (!read(table + i * entry_size, section))
            return std::nullopt;
        if (le32(section + 4) != section_type_note)
            continue;
        const uint64_t offset = le64(section + 0x18);
        const uint64_t size = le64(section + 0x20);
        // The first test must come before the subtraction, which would wrap for an offset beyond
        // the file's end.
        if (offset > file_size || size > file_size - offset || size > max_note_section)
            continue;
        notes.resize(static_cast<size_t>(size));
        if (!read(offset, notes))
            return std::nullopt;
        read_notes(notes, version, model);
    }
    // Joined here because the two notes may come in either order, and storing a version resets its
    // model to empty. A model without a version is dropped.
    if (version)
        version->press_model = model;
    return version;
}

std::optional<ProgramVersion> get_file_version(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    std::optional<ProgramVersion> version;
    // Only a regular file is read, as its st_size is the bound for every later check.
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        version = read_version_block(static_cast<uint64_t>(status.st_size),
                                     [fd](uint64_t offset, std::span<uint8_t> out) {
                                         // A short read counts as failure. The callback borrows
                                         // fd, so it must not be used after the close below.
                                         size_t done = 0;
                                         return platform::pread_fully(fd, out.data(), out.size(),
                                                                      int64_t(offset), done) == 0 &&
                                                done == out.size();
                                     });
    }
    close(fd);
    return version;
}

} // namespace mendrel
