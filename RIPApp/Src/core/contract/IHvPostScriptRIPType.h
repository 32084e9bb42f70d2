#pragma once
// The interpreter's type. The server does not ask for it: the object made for
// a "PostScriptRIPType" registration is asked for IHvPostScriptRIP directly.

#include "foundation/IHvUnknown.h"

class IHvPostScriptRIPType : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPostScriptRIPType";
    static constexpr const char* interface_name = interface_name_text;

protected:
    ~IHvPostScriptRIPType() = default;
};
