#include "ListManager.h"

#include "platform/Unicode.h"

#include <fmt/printf.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace list_manager_detail {

namespace {

constexpr size_t max_error_length = 255;

// The type's name as the run-time type information spells it on the system
// the texts were written for: "class Job".
std::string display_name(const std::type_info& type, bool is_class) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    return is_class ? "class " + name : name;
}

} // namespace

std::wstring error_text(const char* format, const std::type_info& type, bool is_class, int32_t id) {
    std::string text = fmt::sprintf(format, display_name(type, is_class), id);
    if (text.size() > max_error_length)
        text.resize(max_error_length);
    return platform::from_utf8(text);
}

} // namespace list_manager_detail
