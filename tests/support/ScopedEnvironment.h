#pragma once
// Sets (or unsets) one environment variable for a test's lifetime and puts
// back what was there before.

#include <optional>
#include <string>

namespace test_support {

class ScopedEnvironment {
public:
    // value null unsets the variable.
    ScopedEnvironment(std::string name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

} // namespace test_support
