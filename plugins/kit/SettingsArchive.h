#pragma once
// The values our plug-ins keep in the settings blocks the server stores for
// them: 32- and 64-bit integers, and texts as an int32 byte count and that
// many UTF-8 bytes. Reads follow the archive's byte order; a text longer than the
// reader allows is a damaged block. Reading a block cut short throws, as the
// server's archive does.

#include "foundation/IHvArchive.h"

#include <cstdint>
#include <string>
#include <utility>

namespace plugin_kit {

// No path or name of ours is longer.
inline constexpr int32_t max_settings_text_bytes = 16 * 1024;

void write_int(IHvArchive& archive, int32_t value);
void write_int64(IHvArchive& archive, int64_t value);
void write_text(IHvArchive& archive, const std::wstring& text);

int32_t read_int(IHvArchive& archive);
int64_t read_int64(IHvArchive& archive);
// False, text untouched, when the count is negative or above the limit.
bool read_text(IHvArchive& archive, std::wstring& text);

// A settings block that opens with its version: read fills fresh settings
// from the rest and answers whether they are sound. False, settings
// untouched, for another version, a value read refuses, or a block cut short
// (the server's archive throws then).
template <class Settings, class Read>
bool read_settings_block(IHvArchive& archive, int32_t version, Settings& settings, Read read) {
    Settings fresh;
    try {
        if (read_int(archive) != version || !read(fresh))
            return false;
    } catch (...) {
        // The server's archive reports a short block by throwing.
        return false;
    }
    settings = std::move(fresh);
    return true;
}

} // namespace plugin_kit
