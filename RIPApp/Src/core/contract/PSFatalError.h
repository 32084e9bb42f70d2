#pragma once
// Thrown by the interpreter plug-in from its job operations when it can no
// longer run at all; the host catches it by reference and calls the
// interpreter no more. Exported, so that the host and the plug-in agree on
// its type across the library boundary.

#include <stdexcept>
#include <string>

class __attribute__((visibility("default"))) PSFatalError : public std::runtime_error {
public:
    explicit PSFatalError(const std::string& what) : std::runtime_error(what) {}
};
