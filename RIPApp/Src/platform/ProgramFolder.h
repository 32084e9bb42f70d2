#pragma once
// The program folder: where the server's program file, plug-ins, language
// files and data lie. It is the folder of the running executable, unless the
// environment variable VARONYX_HOME names another (an installation laid out
// elsewhere, or a test's temporary folder). Read on every call, so a change of
// VARONYX_HOME takes effect at once.

#include <string>

namespace platform {

// The program folder as an absolute path without a trailing "/" ("/" itself
// for the root); "" when the executable's path cannot be read.
std::wstring program_folder();

// The running executable's own file, whatever VARONYX_HOME says; "" when its
// path cannot be read. Read once.
std::wstring executable_path();

} // namespace platform
