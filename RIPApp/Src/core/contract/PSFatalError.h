#pragma once
// Thrown by the interpreter plug-in from any call when it can no longer run;
// the host stops calling it. Caught by reference.

#include <stdexcept>

class PSFatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
