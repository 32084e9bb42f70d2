/*
 * Starts xdg-open on a target, turns its exit status into a result number and words such a number
 * as a message for the user.
 */
#include "Win/views/DesktopOpen.h"

#include "Win/views/ControlStrings.h"

#include <fmt/printf.h>
#include <fmt/xchar.h>

#include <map>

namespace desktop_open {

std::vector<std::wstring> open_arguments(const std::wstring& target) {
    // A leading dash would be read as an option, so "-a.pdf" is passed as "./-a.pdf".
    return {L"xdg-open", !target.empty() && target.front() == L'-' ? L"./" + target : target};
}

int start(const std::wstring& target, LaunchedProcess& opener) {
    // What the operator opened stays open when the server goes.
    return opener.start(open_arguments(target), {}, false) ? started : no_association;
}

// Meant for a status that tells of a failure: 0 comes back as 0, which shell_error_text words as
// out of memory or resources.
int failure_of_exit_status(int status) {
    switch (status) {
    case 2:
        return file_not_found;
    case 3:
        return no_association;
    default:
        return status < 0 ? failed : status;
    }
}

std::wstring shell_error_text(int result) {
    static const std::map<int, const wchar_t*> texts = {
        {0, app_text::out_of_resources},   {2, app_text::file_not_found},
        {3, app_text::path_not_found},     {5, app_text::access_denied},
        {8, app_text::not_enough_memory},  {11, app_text::bad_executable},
        {26, app_text::sharing_violation}, {27, app_text::association_incomplete},
        {28, app_text::dde_timeout},       {29, app_text::dde_failed},
        {30, app_text::dde_busy},          {31, app_text::no_association},
        {32, app_text::library_not_found},
    };
    const auto found = texts.find(result);
    // A number without a text of its own, such as 4, gives "Unknown Error (4) occurred."
    return found != texts.end() ? std::wstring(found->second)
                                : fmt::sprintf(app_text::unknown_error, result);
}

} // namespace desktop_open
