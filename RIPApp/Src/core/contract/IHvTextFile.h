#pragma once
// A file of the plug-in's data folder read and written as narrow text lines.
// Every line end reads as 10; a 10 written becomes 13, 10. Implemented by the
// server; one file object is used by one thread at a time.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvTextFile : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvTextFile";
    static constexpr const char* interface_name = interface_name_text;

    // Reads up to capacity - 1 characters up to a line end (not stored) and
    // terminates the text; false when the end of the file was met.
    virtual bool ReadLine(char* buffer, int32_t capacity) = 0;
    // The next character, 1 to 255, or -1 at the end of the file.
    virtual int32_t ReadChar() = 0;
    // length -1: the text's own length. Writes the text and a line end.
    virtual bool WriteLine(const char* text, int32_t length) = 0;
    virtual bool WriteChar(int32_t character) = 0;

protected:
    ~IHvTextFile() = default;
};
