/*
 * Turns a system error code into the one-line message its exception carries.
 */
#include "osl_exception.h"

#include "platform/Win32Error.h"

std::wstring osl_sys_error::compose_message(const std::wstring& system_text,
                                            const wchar_t* context) {
    // Without a line end, find gives npos and substr keeps everything. "Denied.\r\n" with "FS-3"
    // becomes "Denied. (FS-3)".
    std::wstring text = system_text.substr(0, system_text.find(L'\r'));
    text = text.substr(0, text.find(L'\n'));
    if (context)
        text += std::wstring(L" (") + context + L")";
    return text;
}

osl_sys_error::osl_sys_error(uint32_t code, const wchar_t* context)
    : osl_exception(compose_message(platform::system_error_text(code), context)), code_(code) {}
