#pragma once
// The textDescriptionType tag ('desc'): an ASCII text, a Unicode text with its
// language code, and a ScriptCode part of 67 bytes. A plain value; one thread at
// a time.
//
// A read that fails after its type test still succeeds: the Unicode and
// ScriptCode parts are cleared and the ASCII text keeps what the read gave it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class iccEioBuffer;

class iccDescription {
public:
    enum class iccDescriptionError { truncated = 0, no_memory = 1, unterminated_ascii = 2 };

    static constexpr size_t script_code_size = 67;

    // Only a tag of another type gives false, and then nothing changes.
    bool read(iccEioBuffer* buffer);
    // Fails only without a buffer. Adds no padding.
    bool write(iccEioBuffer* buffer) const;
    uint32_t encoded_size() const;

    // A copy of the text up to its first NUL; null clears it. False, with no text
    // left, when memory is lacking.
    bool set_ascii(const char* text);
    // Empty when there is none.
    std::string ascii_string() const { return ascii_.value_or(std::string()); }
    bool has_ascii() const { return ascii_.has_value(); }

    uint32_t unicode_language() const { return unicode_language_; }
    const std::wstring& unicode_text() const { return unicode_; }
    void set_unicode(uint32_t language, std::wstring text);

    uint16_t script_code() const { return script_code_; }
    uint8_t script_count() const { return script_count_; }
    const std::array<uint8_t, script_code_size>& script_bytes() const { return script_bytes_; }

private:
    void read_fields(iccEioBuffer& buffer);
    void clear_unicode_and_script();

    std::optional<std::string> ascii_;
    uint32_t unicode_language_ = 0;
    std::wstring unicode_;
    uint16_t script_code_ = 0;
    uint8_t script_count_ = 0;
    std::array<uint8_t, script_code_size> script_bytes_ = {};
};
