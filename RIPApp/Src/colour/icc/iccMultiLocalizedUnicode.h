#pragma once
// The multiLocalizedUnicodeType tag ('mluc'), read only: texts by language and
// country code. A plain value; one thread at a time.

#include <string>
#include <string_view>
#include <vector>

class iccEioBuffer;

class iccMultiLocalizedUnicode {
public:
    enum class iccMultiLocalizedUnicodeError { no_buffer = 0, bad_tag = 2 };

    struct Entry {
        std::string language; // two characters
        std::string country;  // two characters
        std::wstring text;
    };

    // The buffer covers exactly the tag. Any failure leaves no entries.
    bool read(iccEioBuffer* buffer);

    // The text of the first entry, in record order, whose codes equal the
    // arguments exactly; empty when none does. The reference stays valid until
    // the next lookup.
    const std::wstring& lookup(std::string_view language, std::string_view country);
    const std::wstring& lookup_language(std::string_view language);

    const std::vector<Entry>& entries() const { return entries_; }

private:
    void read_records(iccEioBuffer& buffer);

    std::vector<Entry> entries_;
    std::wstring result_;
};
