#pragma once
// The host's registration face, asked of the host object by the plug-in
// during its HvLoad. Implemented by the server.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvRegister : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvRegister";
    static constexpr const char* interface_name = interface_name_text;

    // Appends {value, type_name, the library being loaded} to the server's
    // registration table. Valid only during the plug-in's own HvLoad; the
    // text of type_name is not copied.
    virtual void Register(const int32_t& value, const char* const& type_name) = 0;

protected:
    ~IHvRegister() = default;
};
