#include "core/ServerStart.h"

#include "core/CRoles.h"
#include "core/HalvionPrefs.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "platform/Unicode.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

ServerStart::ServerStart(LanguageUi& ui) : selector_(ui) {}

ServerStart::~ServerStart() { end(); }

// The patch installer refuses to replace the program file while some program
// holds it; a shared hold for the whole run tells it the server runs. A hold
// that cannot be taken only leaves the installer without that warning.
void ServerStart::hold_program_file() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        program_hold_.take(platform::from_utf8(exe.string()), false);
}

void ServerStart::open_language() {
    if (!selector_.select())
        throw osl_runtime_error(L"Application could not initialize language resources.");
    if (!open_text_catalogue(selector_.get_catalogue_path()))
        throw osl_runtime_error(L"Application could not initialize language resources.");
    if (selector_.is_english())
        return;
    const std::string library = platform::to_utf8(selector_.get_library_path());
    language_library_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (language_library_ == nullptr) {
        const char* reason = dlerror();
        throw osl_runtime_error(platform::from_utf8(reason != nullptr ? reason : library));
    }
}

void ServerStart::begin() {
    if (the_prefs == nullptr)
        throw osl_logic_error(L"ServerStart::begin: the preferences do not exist.");
    hold_program_file();
    the_prefs->initialize(nullptr);
    open_language();
    if (get_roles().is_damaged())
        throw osl_runtime_error(get_text(879));
}

void ServerStart::end() {
    if (language_library_ != nullptr) {
        dlclose(language_library_);
        language_library_ = nullptr;
    }
    program_hold_.release();
}
