/*
 * Saves one variable's value, changes it, and restores it on destruction.
 */
#include "support/ScopedEnvironment.h"

#include <cstdlib>

namespace test_support {

ScopedEnvironment::ScopedEnvironment(std::string name, const char* value) : name_(std::move(name)) {
    // Copied before the change, which may invalidate getenv's pointer; an empty previous_ means
    // the variable was unset.
    if (const char* old = std::getenv(name_.c_str()))
        previous_ = old;
    if (value)
        setenv(name_.c_str(), value, 1);
    else
        unsetenv(name_.c_str());
}

ScopedEnvironment::~ScopedEnvironment() {
    if (previous_)
        setenv(name_.c_str(), previous_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

} // namespace test_support
