/*
 * Gives a document one modeless window per kind. open_window asks the document for the window held
 * under the kind and brings it forward, or makes a new frame, and the public functions pair each
 * frame type with its kind.
 */
#include "Win/views/StatusWindows.h"

#include "Win/views/CHalvion6Doc.h"
#include "Win/views/LogFrames.h"
#include "Win/views/StatusFrames.h"

#include <utility>

namespace {

template <typename Frame, typename... Made>
Frame& open_window(CHalvion6Doc& document, DocumentWindow kind, Made&&... made_with) {
    // The cast gives null when no window is held and also when the one held is of another type;
    // both lead to a new frame.
    if (auto* open = dynamic_cast<Frame*>(document.GetWindow(kind))) {
        open->showNormal();
        open->raise();
        open->activateWindow();
        return *open;
    }
    // A status frame enters itself in the document from its constructor, so nothing is stored
    // here.
    auto* frame = new Frame(document, std::forward<Made>(made_with)...);
    frame->show();
    return *frame;
}

} // namespace

CRipStatusFrame& open_rip_status_window(CHalvion6Doc& document) {
    return open_window<CRipStatusFrame>(document, DocumentWindow::rip_status);
}

CPrintStatusFrame& open_printer_status_window(CHalvion6Doc& document) {
    return open_window<CPrintStatusFrame>(document, DocumentWindow::printer_status);
}

CJobLogFrame& open_job_log_window(CHalvion6Doc& document, CJobLogView::Dialogs dialogs) {
    return open_window<CJobLogFrame>(document, DocumentWindow::job_log, std::move(dialogs));
}

CSystemLogFrame& open_system_log_window(CHalvion6Doc& document) {
    return open_window<CSystemLogFrame>(document, DocumentWindow::system_log);
}
