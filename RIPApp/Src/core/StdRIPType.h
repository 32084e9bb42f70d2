#pragma once
// StdRIPType: the base of the server's built-in input types, which enter
// themselves in the input-type registry when made. A second type of a name
// already registered stays out of the registry.

#include "core/RIPType.h"

class StdRIPType : public RIPType {
public:
    StdRIPType(std::wstring name, std::wstring description);
};
