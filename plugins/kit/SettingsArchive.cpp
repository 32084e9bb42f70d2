/*
 * Stores integers as raw bytes in this machine's order and reads them back, swapping the bytes
 * when the archive reports the other order. A text is its byte count, through write_int and
 * read_int, then its bytes, so values must be read in the order they were written.
 */
#include "SettingsArchive.h"

#include "PluginKit.h"

namespace plugin_kit {

void write_int(IHvArchive& archive, int32_t value) {
    archive.Write(&value, sizeof value);
}

void write_int64(IHvArchive& archive, int64_t value) {
    archive.Write(&value, sizeof value);
}

void write_text(IHvArchive& archive, const std::wstring& text) {
    const std::string bytes = to_utf8(text);
    write_int(archive, static_cast<int32_t>(bytes.size()));
    archive.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

int32_t read_int(IHvArchive& archive) {
    uint32_t value = 0;
    archive.Read(&value, sizeof value);
    if (!archive.IsNativeByteOrder())
        value = __builtin_bswap32(value);
    return static_cast<int32_t>(value);
}

int64_t read_int64(IHvArchive& archive) {
    uint64_t value = 0;
    archive.Read(&value, sizeof value);
    if (!archive.IsNativeByteOrder())
        value = __builtin_bswap64(value);
    return static_cast<int64_t>(value);
}

bool read_text(IHvArchive& archive, std::wstring& text) {
    const int32_t length = read_int(archive);
    // Checked before the string is made, so a damaged count such as -1 or 2000000000 never sizes
    // an allocation.
    if (length < 0 || length > max_settings_text_bytes)
        return false;
    std::string bytes(static_cast<size_t>(length), '\0');
    archive.Read(bytes.data(), static_cast<uint32_t>(length));
    text = from_utf8(bytes);
    return true;
}

} // namespace plugin_kit
