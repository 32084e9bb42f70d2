#include "PdfFileCheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <regex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace pdf_converter {

namespace {

// The trailer, startxref and %%EOF stand within the file's last kilobyte or
// so; a trailer dictionary with many entries (or an ID of two long strings)
// fits well within four.
constexpr size_t tail_length = 4096;
// An xref stream's dictionary, where its /Encrypt stands, begins the section;
// an object stream's dictionary stands before its data.
constexpr size_t dictionary_length = 4096;
// An object stream inflated to more than this is no document's.
constexpr size_t most_inflated = size_t(1) << 28;

constexpr std::array<std::string_view, 2> colourant_spaces = {"/Separation", "/DeviceN"};

bool names_colourants(std::string_view text) {
    for (const std::string_view name : colourant_spaces)
        if (text.find(name) != std::string_view::npos)
            return true;
    return false;
}

// The offset after the last "startxref", when "%%EOF" follows it.
bool last_section(std::string_view tail, size_t& offset) {
    const size_t keyword = tail.rfind("startxref");
    if (keyword == std::string_view::npos)
        return false;
    std::string_view rest = tail.substr(keyword + 9);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
        rest.remove_prefix(1);
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc())
        return false;
    offset = size_t(value);
    return rest.substr(size_t(end - rest.data())).find("%%EOF") != std::string_view::npos;
}

bool is_whole_and_open(std::string_view pdf) {
    if (!pdf.starts_with("%PDF-"))
        return false;
    const std::string_view tail =
        pdf.substr(pdf.size() > tail_length ? pdf.size() - tail_length : 0);
    size_t section = 0;
    if (!last_section(tail, section) || section >= pdf.size())
        return false;
    const std::string section_start(pdf.substr(section, dictionary_length));
    // A table ("xref") or a cross-reference stream ("12 0 obj << /Type /XRef").
    static const std::regex table(R"(^\s*xref\b)"), stream(R"(^\s*\d+\s+\d+\s+obj\b)");
    if (!std::regex_search(section_start, table) &&
        !(std::regex_search(section_start, stream) &&
          section_start.substr(0, section_start.find("stream")).find("/XRef") != std::string::npos))
        return false;
    return tail.find("/Encrypt") == std::string_view::npos &&
           section_start.find("/Encrypt") == std::string::npos;
}

// Inflates the stream whose data begins at data, looking for the names;
// false when they are there or the stream cannot be inflated.
bool inflates_without_colourants(std::string_view data) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(std::min<size_t>(data.size(), UINT32_MAX));
    // A name may be cut by the end of a piece: the next piece is looked at
    // with the last few bytes of this one before it.
    constexpr size_t keep = 16;
    std::array<char, 65536 + keep> piece{};
    size_t kept = 0, inflated = 0;
    int code = Z_OK;
    bool clean = true;
    while (clean && code == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(piece.data() + kept);
        stream.avail_out = uInt(piece.size() - kept);
        code = inflate(&stream, Z_NO_FLUSH);
        const size_t got = piece.size() - kept - stream.avail_out;
        inflated += got;
        const std::string_view seen(piece.data(), kept + got);
        clean = !names_colourants(seen) && inflated <= most_inflated;
        kept = std::min(keep, seen.size());
        std::memmove(piece.data(), seen.data() + seen.size() - kept, kept);
        if (code == Z_BUF_ERROR && got > 0)
            code = Z_OK;
    }
    inflateEnd(&stream);
    return clean && code == Z_STREAM_END;
}

} // namespace

bool names_no_colourants_of_its_own(std::string_view pdf) {
    if (names_colourants(pdf))
        return false;
    for (size_t at = pdf.find("/ObjStm"); at != std::string_view::npos;
         at = pdf.find("/ObjStm", at + 1)) {
        const std::string_view after = pdf.substr(at, dictionary_length);
        const size_t keyword = after.find("stream");
        if (keyword == std::string_view::npos)
            return false;
        const std::string_view dictionary = after.substr(0, keyword);
        // Object streams are Flate-coded without a predictor; any other is
        // not looked into, and the file is not taken as it is.
        if (dictionary.find("/FlateDecode") == std::string_view::npos ||
            dictionary.find("/DecodeParms") != std::string_view::npos)
            return false;
        size_t data = at + keyword + 6;
        if (pdf.substr(data, 2) == "\r\n")
            data += 2;
        else if (data < pdf.size() && (pdf[data] == '\n' || pdf[data] == '\r'))
            data += 1;
        if (!inflates_without_colourants(pdf.substr(data)))
            return false;
    }
    return true;
}

bool reads_as_it_is(const std::string& pdf_path) {
    const int file = ::open(pdf_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat info {};
    void* mapped = MAP_FAILED;
    if (::fstat(file, &info) == 0 && info.st_size > 0)
        mapped = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, file, 0);
    ::close(file);
    if (mapped == MAP_FAILED)
        return false;
    const std::string_view pdf(static_cast<const char*>(mapped), size_t(info.st_size));
    const bool as_it_is = is_whole_and_open(pdf) && names_no_colourants_of_its_own(pdf);
    ::munmap(mapped, size_t(info.st_size));
    return as_it_is;
}

} // namespace pdf_converter
