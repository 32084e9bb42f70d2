#pragma once
// The version block of a program file, where Windows keeps a version
// resource: ELF notes of the owner "Varonyx" in a note section of the
// program (cmake/VaronyxVersionNote.cmake writes them into a build).
//
//   type 1, 8 bytes:  the file version as two 32-bit words in the file's
//                     byte order, most significant first (parts 1 and 2 in
//                     the high and low halves of the first, parts 3 and 4
//                     in those of the second);
//   type 2, n bytes:  the press model the build was made for, ASCII text
//                     ending with a zero byte ("DUD11x0", "RedoRudar12").
//
// Only 64-bit little-endian ELF files are read. Every offset and size the file
// gives is bounded by the file's length before it is used; a damaged file
// reads as one without a version block.

#include "InstallerServices.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace mendrel {

inline constexpr char version_note_owner[] = "Varonyx";
inline constexpr uint32_t note_type_file_version = 1;
inline constexpr uint32_t note_type_press_model = 2;

// Fills out from the file at offset; false when the file cannot give all of it.
using ReadAt = std::function<bool(uint64_t offset, std::span<uint8_t> out)>;

// The version of a program file of file_size bytes read through read;
// nothing when it has no file-version note.
std::optional<ProgramVersion> read_version_block(uint64_t file_size, const ReadAt& read);

// The same for a file on disk; nothing also when it cannot be opened.
std::optional<ProgramVersion> get_file_version(const std::string& path);

} // namespace mendrel
