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

std::string to_utf8(const std::wstring& text) {
    std::string out;
    for (const wchar_t wc : text) {
        auto c = static_cast<uint32_t>(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring from_utf8(const std::string& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        if (extra < 0 || text.size() - i <= static_cast<size_t>(extra)) {
            out += L'\uFFFD';
            ++i;
            continue;
        }
        uint32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        bool good = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            good = good && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        out += good ? static_cast<wchar_t>(c) : L'\uFFFD';
        i += good ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

} // namespace hot_folder
