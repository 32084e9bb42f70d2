#pragma once
// The values our plug-ins keep in the settings blocks the server stores for
// them: 32-bit integers, and texts as an int32 byte count and that many UTF-8
// bytes. Reads follow the archive's byte order; a text longer than the
// reader allows is a damaged block. Reading a block cut short throws, as the
// server's archive does.

#include "foundation/IHvArchive.h"

#include <cstdint>
#include <string>

namespace plugin_kit {

// No path or name of ours is longer.
inline constexpr int32_t max_settings_text_bytes = 16 * 1024;

void write_int(IHvArchive& archive, int32_t value);
void write_text(IHvArchive& archive, const std::wstring& text);

int32_t read_int(IHvArchive& archive);
// False, text untouched, when the count is negative or above the limit.
bool read_text(IHvArchive& archive, std::wstring& text);

} // namespace plugin_kit
