/*
 * Calls a handler and turns an osl_exception or std::exception into a log line, an error box and a
 * false result.
 */
#include "Win/dialogs/PageHandlerGuard.h"

#include "Win/layer/MessageBox.h"
#include "core/CoreLog.h"
#include "foundation/osl_exception.h"
#include "platform/Unicode.h"

#include <exception>
#include <string>

bool run_page_handler(QWidget* page, const std::function<void()>& handler) {
    std::wstring failure;
    try {
        handler();
        return true;
    } catch (const osl_exception& e) {
        failure = e.what();
    } catch (const std::exception& e) {
        failure = platform::from_utf8(e.what());
    }
    // An exception may carry no text; this keeps the box and the log line from being empty.
    if (failure.empty())
        failure = L"The settings could not be changed.";
    log_error_line(L"Job settings: " + failure);
    ui::message_box(page, failure, L"", {ui::Buttons::ok, ui::Icon::error, 0});
    return false;
}
