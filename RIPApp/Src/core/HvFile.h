#pragma once
// HvFile: one open file of a plug-in's data folder, reached through two
// faces: IHvTextFile (primary), buffered narrow text with line ends folded,
// and IHvBinaryFile, bytes straight to and from the file.
//
// Text state: the mode is reading (initially) or writing. Switching from one
// to the other always goes to the start of the file: pending written text is
// written out first, so written text overwrites the file from its start
// without shortening it. The binary operations neither use nor flush the
// text buffer. Release to zero writes pending text, then closes the file.
//
// The reference count is not atomic: one file object is used by one thread
// at a time.

#include "core/contract/IHvBinaryFile.h"
#include "core/contract/IHvTextFile.h"
#include "platform/NativeFile.h"

#include <array>
#include <cstdint>
#include <string>

class HvFile final : public IHvTextFile, public IHvBinaryFile {
public:
    // Opens path for reading and writing, creating it when missing; one
    // reference for the caller, or null when it can be neither opened nor
    // created.
    static HvFile* open(const std::wstring& path);

    void* QueryInterface(const char* const& name) override;
    void AddRef() override { ++count_; }
    void Release() override;

    bool ReadLine(char* buffer, int32_t capacity) override;
    int32_t ReadChar() override;
    bool WriteLine(const char* text, int32_t length) override;
    bool WriteChar(int32_t character) override;

    int32_t Seek(int32_t offset) override;
    int32_t Tell() override;
    int32_t Read(void* buffer, int32_t length) override;
    int32_t Write(const void* data, int32_t length) override;
    int32_t GetSize() override;

    static constexpr size_t buffer_size = 4096;

private:
    enum class Mode : uint8_t { reading, writing };

    HvFile() = default;
    ~HvFile();

    // The next byte of the file through the buffer; -1 at its end.
    int next_byte();
    bool put_byte(uint8_t byte);
    // Writes what the buffer holds; false when not all of it went.
    bool flush_written();
    void rewind_to(Mode mode);

    platform::NativeFile file_;
    int32_t count_ = 1;
    std::array<uint8_t, buffer_size> buffer_{};
    size_t held_ = 0;     // bytes the buffer holds (read) or has collected (write)
    size_t position_ = 0; // next byte to read
    uint8_t partner_ = 0; // the other half of the last line end read, 0 when none
    Mode mode_ = Mode::reading;
};
