#include "HotFolderSettings.h"

namespace hot_folder {

namespace {

constexpr int32_t settings_version = 1;
// No path or name of ours is longer; a larger count is a damaged block.
constexpr int32_t max_text_bytes = 16 * 1024;

void put(IHvArchive& archive, int32_t value) { archive.Write(&value, sizeof value); }

void put(IHvArchive& archive, const std::wstring& text) {
    const std::string bytes = to_utf8(text);
    put(archive, static_cast<int32_t>(bytes.size()));
    archive.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

int32_t get_int(IHvArchive& archive) {
    uint32_t value = 0;
    archive.Read(&value, sizeof value);
    if (!archive.IsNativeByteOrder())
        value = __builtin_bswap32(value);
    return static_cast<int32_t>(value);
}

bool get_text(IHvArchive& archive, std::wstring& text) {
    const int32_t length = get_int(archive);
    if (length < 0 || length > max_text_bytes)
        return false;
    std::string bytes(static_cast<size_t>(length), '\0');
    archive.Read(bytes.data(), static_cast<uint32_t>(length));
    text = from_utf8(bytes);
    return true;
}

} // namespace

void write_settings(IHvArchive& archive, const Settings& settings) {
    put(archive, settings_version);
    put(archive, settings.folder);
    put(archive, settings.name);
    put(archive, settings.remove_input ? 1 : 0);
    put(archive, settings.settle_ms);
}

bool read_settings(IHvArchive& archive, Settings& settings) {
    Settings read;
    try {
        if (get_int(archive) != settings_version || !get_text(archive, read.folder) || !get_text(archive, read.name))
            return false;
        read.remove_input = get_int(archive) != 0;
        read.settle_ms = get_int(archive);
    } catch (...) {
        // The server's archive reports a short block by throwing.
        return false;
    }
    if (read.settle_ms < 0)
        read.settle_ms = 0;
    settings = read;
    return true;
}

} // namespace hot_folder
