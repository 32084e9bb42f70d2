#pragma once
// The host's private PostScript procedures. Implemented by the server.

#include "foundation/IHvUnknown.h"

#include <cstdint>
#include <string>

class IHvPSCommand : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPSCommand";
    static constexpr const char* interface_name = interface_name_text;

    // *result is set to null first; a result, when made, is a new terminated
    // copy that the interpreter gives back with FreeResult.
    virtual bool Execute(const char* command, char** result, int32_t) = 0;
    virtual void FreeResult(char* result) = 0;
    // The substitute for a missing font; empty for none.
    virtual std::string MissingFont(const std::string& font_name) = 0;

protected:
    ~IHvPSCommand() = default;
};
