#include "core/ServerStart.h"

#include "core/CRoles.h"
#include "core/HalvionPrefs.h"
#include "foundation/CKey.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "platform/ProgramFolder.h"
#include "platform/Unicode.h"

ServerStart::ServerStart(LanguageUi& ui) : selector_(ui) {}

ServerStart::~ServerStart() {
    end();
}

// The patch installer refuses to replace the program file while some program
// holds it; a shared hold for the whole run tells it the server runs. A hold
// that cannot be taken only leaves the installer without that warning.
void ServerStart::hold_program_file() {
    if (const std::wstring exe = platform::executable_path(); !exe.empty()) {
        program_hold_.take(exe, false);
        record_program_path(exe);
    }
}

// The patch installer finds the installed server through the value "Path"
// under the server's key, which the server's setup writes on Windows. There
// is no setup here, so the server records its program file whenever it
// starts; a store that cannot take it only leaves the installer without it.
void ServerStart::record_program_path(const std::wstring& program) {
    try {
        CKey key;
        key.open(platform::HKEY_LOCAL_MACHINE,
                 L"SOFTWARE\\Brenlow Vistrel Graphics\\Varonyx Professional Server");
        key.set_string(L"Path", program);
    } catch (const CKey::Error&) {
    } catch (const platform::RegistryError&) {
    }
}

void ServerStart::open_language() {
    if (!selector_.select())
        throw osl_runtime_error(L"Application could not initialize language resources.");
    if (!open_text_catalogue(selector_.get_catalogue_path()))
        throw osl_runtime_error(L"Application could not initialize language resources.");
    if (selector_.is_english())
        return;
    const std::wstring library = selector_.get_library_path();
    if (!language_library_.open(library)) {
        const std::string& reason = language_library_.error_text();
        throw osl_runtime_error(reason.empty() ? library : platform::from_utf8(reason));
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
    language_library_.close();
    program_hold_.release();
}
