#include "LogFile.h"

#include "IMessageDest.h"
#include "LogFileHandle_private.h"
#include "LogIndex_private.h"
#include "LogMessages.h"
#include "StringConversion.h"
#include "TextCatalogue.h"
#include "osl_exception.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <cerrno>
#include <limits>

namespace {

constexpr uint32_t text_date_format = 450;
constexpr uint32_t text_time_format = 451;
constexpr uint32_t text_cannot_open = 452;
constexpr uint32_t text_short_read = 453;
constexpr uint32_t text_cannot_clear = 454;
constexpr uint32_t text_no_line = 455;
constexpr uint32_t text_no_line_to_measure = 456;

constexpr size_t reserved_lines = 1000;
// As many characters as any line holds.
constexpr size_t whole_line = std::numeric_limits<size_t>::max() / 2;

std::wstring decimal(int64_t value) {
    return std::to_wstring(value);
}

// The line as stored: a blank for each CR and LF, so a text can never make
// two lines of one.
std::u16string stored_units(const std::wstring& text) {
    std::wstring copy = text;
    std::replace_if(
        copy.begin(), copy.end(), [](wchar_t c) { return c == L'\r' || c == L'\n'; }, L' ');
    return platform::to_utf16(copy);
}

} // namespace

LogFile::LogFile(const std::wstring& path, int32_t kind)
    : date_format_(get_text(text_date_format)), time_format_(get_text(text_time_format)),
      kind_(kind), path_(path), file_(std::make_unique<LogFileHandle>()) {
    lines_.reserve(reserved_lines);
    open_and_index();
}

LogFile::~LogFile() = default;

void LogFile::open_and_index() {
    const auto fail = [this] {
        const int error = errno;
        throw osl_runtime_error(format_text2(text_cannot_open, path_, decimal(error)));
    };
    if (!file_->open(platform::to_utf8(path_)))
        fail();
    int64_t size = file_->size();
    if (size < 0)
        fail();
    // An odd last byte is half of a unit whose write was cut short: giving it
    // a zero high byte keeps it and puts later lines back on unit boundaries.
    if (size % 2 != 0) {
        if (!file_->write_at(size, std::string(1, '\0')))
            fail();
        ++size;
    }
    LogScanTail tail;
    const auto index_line = [this](int64_t position, const LogLineMeasure& line) {
        lines_.push_back({position, line.units(), line.chars()});
    };
    if (!scan_log_lines(*file_, size, index_line, tail))
        fail();
    // Without its line end the last line would run into the next one added.
    if (!tail.line_end_missing.empty() && !file_->write_at(size, tail.line_end_missing))
        fail();
}

bool LogFile::add_line(const std::wstring& text) {
    std::u16string units = stored_units(text);
    LogLineMeasure line;
    for (const char16_t unit : units)
        line.add(unit);
    units += u"\r\n";
    const std::string bytes = platform::utf16_to_bytes(units, platform::ByteOrder::little_endian);

    CriticalSectionLock guard(lock_);
    if (lines_.size() >= size_t(std::numeric_limits<int32_t>::max()))
        return false;
    const int64_t position = file_->size();
    if (position < 0)
        return false;
    if (!file_->write_at(position, bytes)) {
        // A part of a line would run into the next one added.
        file_->truncate(position);
        return false;
    }
    lines_.push_back({position, line.units(), line.chars()});
    tell_listeners_added(int32_t(lines_.size() - 1));
    return true;
}

void LogFile::get_line(int32_t i, wchar_t* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity < 1)
        throw osl_logic_error(L"LogFile::get_line: no room for the line");
    CriticalSectionLock guard(lock_);
    if (!has_line(i))
        throw osl_logic_error(format_text2(text_no_line, decimal(i), decimal(kind_)));
    const std::wstring text = read_line(i, size_t(capacity) - 1);
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = L'\0';
}

std::wstring LogFile::read_line(int32_t i, size_t max_chars) {
    const LineRecord& line = lines_[size_t(i)];
    // A character takes at most two units, so this many always hold
    // max_chars characters; one read of no more than the line.
    const uint64_t units = std::min<uint64_t>(line.units, uint64_t(max_chars) * 2);
    const size_t expected = size_t(units) * 2;
    std::string bytes(expected, '\0');
    const int64_t got = file_->read_at(line.position, bytes.data(), expected);
    if (got != int64_t(expected))
        throw osl_logic_error(format_text3(text_short_read, decimal(std::max<int64_t>(got, 0)),
                                           decimal(int64_t(expected)), decimal(kind_)));
    std::wstring text = platform::from_utf16(platform::utf16_from_bytes(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
        platform::ByteOrder::little_endian));
    if (text.size() > max_chars)
        text.resize(max_chars);
    return text;
}

bool LogFile::has_line(int32_t i) const {
    return i >= 0 && size_t(i) < lines_.size();
}

void LogFile::clear() {
    CriticalSectionLock guard(lock_);
    // Emptying the open file in place: the log keeps its file and stays
    // usable when this fails.
    if (!file_->truncate(0))
        throw osl_runtime_error(format_text1(text_cannot_clear, path_));
    lines_.clear();
    tell_listeners_cleared();
}

void LogFile::add_message_dest(IMessageDest* destination) {
    CriticalSectionLock guard(lock_);
    listeners_.push_back(destination);
}

void LogFile::remove_listeners() {
    CriticalSectionLock guard(lock_);
    listeners_.clear();
}

void LogFile::tell_listeners_added(int32_t index) {
    for (IMessageDest* listener : listeners_)
        listener->put(new AddMessage(kind_, index));
}

void LogFile::tell_listeners_cleared() {
    for (IMessageDest* listener : listeners_)
        listener->put(new ClearMessage(kind_));
}

int32_t LogFile::line_count() {
    CriticalSectionLock guard(lock_);
    return int32_t(lines_.size());
}

int32_t LogFile::line_length(int32_t i) {
    CriticalSectionLock guard(lock_);
    if (!has_line(i))
        throw osl_logic_error(format_text2(text_no_line_to_measure, decimal(i), decimal(kind_)));
    return lines_[size_t(i)].chars;
}

void LogFile::get_entry(int32_t i, std::wstring& time_out, std::wstring& message_out) {
    std::wstring line;
    try {
        CriticalSectionLock guard(lock_);
        if (!has_line(i))
            throw osl_logic_error(format_text2(text_no_line, decimal(i), decimal(kind_)));
        line = read_line(i, whole_line);
    } catch (const osl_exception&) {
        time_out.clear();
        message_out.clear();
        return;
    }
    std::wstring* const outputs[] = {&time_out, &message_out};
    size_t filled = 0;
    size_t at = 0;
    while (filled < 2) {
        const size_t begin = line.find_first_not_of(L"\t\n", at);
        if (begin == std::wstring::npos)
            break;
        const size_t end = std::min(line.find_first_of(L"\t\n", begin), line.size());
        *outputs[filled++] = line.substr(begin, end - begin);
        at = end;
    }
}
