/*
 * Gives one native file both a buffered text side and a direct binary side. Text reads pass from
 * ReadLine through ReadChar to next_byte, which refills the buffer; text writes pass from
 * WriteLine through WriteChar to put_byte, which empties it when full. Both directions share the
 * one buffer and its counters, so rewind_to must run between them. Seek, Read and Write move the
 * same native file position without regard to that buffer.
 */
#include "core/HvFile.h"

#include "foundation/HvObject.h"

#include <climits>
#include <cstring>
#include <new>

HvFile* HvFile::open(const std::wstring& path) {
    HvFile* file = new (std::nothrow) HvFile();
    if (file == nullptr)
        return nullptr;
    const platform::FileAccess access{true, true};
    const platform::FileShare share{true, true, false};
    // An existing file is tried first so that its contents survive; create_always would empty it.
    if (file->file_.open(path, platform::Creation::open_existing, access, share) != 0 &&
        file->file_.open(path, platform::Creation::create_always, access, share) != 0) {
        delete file;
        return nullptr;
    }
    return file;
}

HvFile::~HvFile() {
    if (mode_ == Mode::writing)
        flush_written();
}

// The two faces lie at different addresses inside the object, so the caller must treat the result
// as exactly the interface it asked for. The general interface is answered with the binary face.
void* HvFile::QueryInterface(const char* const& name) {
    void* face = nullptr;
    if (names_interface(name, IHvUnknown::interface_name_text) ||
        names_interface(name, IHvBinaryFile::interface_name_text))
        face = static_cast<IHvBinaryFile*>(this);
    else if (names_interface(name, IHvTextFile::interface_name_text))
        face = static_cast<IHvTextFile*>(this);
    if (face != nullptr)
        AddRef();
    return face;
}

void HvFile::Release() {
    if (--count_ == 0)
        delete this;
}

bool HvFile::flush_written() {
    // The count is cleared before the write, so text that fails to go out is dropped and not tried
    // again.
    const size_t held = held_;
    held_ = 0;
    return held == 0 || file_.write(buffer_.data(), held) == 0;
}

void HvFile::rewind_to(Mode mode) {
    // Pending text must go out before the seek, or it would land at the start of the file.
    if (mode_ == Mode::writing)
        flush_written();
    int64_t at = 0;
    file_.seek(0, at);
    held_ = 0;
    position_ = 0;
    partner_ = 0;
    mode_ = mode;
}

int HvFile::next_byte() {
    if (position_ >= held_) {
        size_t done = 0;
        position_ = 0;
        held_ = 0;
        if (file_.read(buffer_.data(), buffer_.size(), done) != 0 || done == 0)
            return -1;
        held_ = done;
    }
    return buffer_[position_++];
}

int32_t HvFile::ReadChar() {
    if (mode_ == Mode::writing)
        rewind_to(Mode::reading);
    for (;;) {
        const int c = next_byte();
        if (c < 0)
            return -1;
        if (c == 0)
            continue;
        // Skips the second half of a two-character line end. For "\r\n" the first byte returns
        // '\n' and sets partner_ to '\n', so the next byte is swallowed. "\n\n" still gives two
        // line ends, as the partner of '\n' is '\r'.
        if (partner_ != 0 && c == partner_) {
            partner_ = 0;
            continue;
        }
        partner_ = 0;
        if (c == '\n') {
            partner_ = '\r';
            return '\n';
        }
        if (c == '\r') {
            partner_ = '\n';
            return '\n';
        }
        return c;
    }
}

bool HvFile::ReadLine(char* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity < 1)
        return true;
    int32_t count = 0;
    bool more = true;
    // One place is kept for the final zero. A longer line is continued by the next call: with
    // capacity 4, "abcdef" arrives as "abc" and then "def". Last text without a line end comes
    // back together with false, so the buffer matters even then.
    while (count < capacity - 1) {
        const int32_t c = ReadChar();
        if (c < 0) {
            more = false;
            break;
        }
        if (c == '\n')
            break;
        buffer[count++] = static_cast<char>(c);
    }
    buffer[count] = '\0';
    return more;
}

bool HvFile::put_byte(uint8_t byte) {
    buffer_[held_++] = byte;
    // Emptying the buffer as soon as it is full guarantees room for the next byte on entry.
    if (held_ < buffer_.size())
        return true;
    return flush_written();
}

bool HvFile::WriteChar(int32_t character) {
    if (mode_ == Mode::reading)
        rewind_to(Mode::writing);
    const auto byte = static_cast<uint8_t>(character);
    if (byte == '\n' && !put_byte('\r'))
        return false;
    return put_byte(byte);
}

bool HvFile::WriteLine(const char* text, int32_t length) {
    if (text == nullptr)
        return false;
    const size_t count = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    for (size_t i = 0; i < count; ++i)
        if (!WriteChar(static_cast<unsigned char>(text[i])))
            return false;
    WriteChar('\n');
    return true;
}

int32_t HvFile::Seek(int32_t offset) {
    int64_t at = 0;
    return offset >= 0 && file_.seek(offset, at) == 0 ? 0 : -1;
}

int32_t HvFile::Tell() {
    int64_t at = 0;
    if (file_.tell(at) != 0)
        return -1;
    return at > INT32_MAX ? INT32_MAX : static_cast<int32_t>(at);
}

int32_t HvFile::Read(void* buffer, int32_t length) {
    if (buffer == nullptr || length <= 0)
        return 0;
    size_t done = 0;
    if (file_.read(buffer, static_cast<size_t>(length), done) != 0)
        return 0;
    return static_cast<int32_t>(done);
}

int32_t HvFile::Write(const void* data, int32_t length) {
    if (data == nullptr || length <= 0)
        return 0;
    return file_.write(data, static_cast<size_t>(length)) == 0 ? length : 0;
}

int32_t HvFile::GetSize() {
    uint64_t bytes = 0;
    if (file_.size(bytes) != 0)
        return -1;
    return bytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(bytes);
}
