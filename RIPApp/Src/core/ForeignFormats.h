#pragma once
// The file formats the server recognises only to refuse them: drawing and
// layout programs' documents, bitmaps, and the server's own preview files.
// One table of signatures, tested in order against the first bytes of a file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The name of the first format whose signature the header carries, or nothing.
// A signature matches only when every byte it names lies within the header.
// A GIF file is named by its own first six bytes ("GIF89a"), fewer when the
// header is shorter or holds a zero byte earlier, widened in the current C
// locale.
std::optional<std::wstring> foreign_format_name(std::span<const uint8_t> header);
