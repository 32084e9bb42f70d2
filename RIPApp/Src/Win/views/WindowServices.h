#pragma once
// WindowServices: everything the window side gives the server, in one
// struct. The server program builds it once at start-up
// (Win/dialogs/ServerWindowServices.h) and hands it down: the application
// refuses to start while any part of it is missing, the main frame gives the
// queue window its dialogs and, through InstalledWindowServices, puts the
// rest into the layers below, which know only interfaces of their own:
//   - the input methods' user interface (jobinput/InputMethodUi.h), over the
//     input method dialog;
//   - the printer settings dialog (printers/PrinterSettingsDialog.h);
//   - the colour engine's factory (colour/VEKEngineFactory.h).
// The fourth seam, the message boxes of other threads (core/DisplayMessage.h),
// takes the queue view's own message destination, which exists only once the
// view starts the core: the view records it there itself.
//
// Tests build one with fakes (tests/Win/FakeWindowServices.h).
// User-interface thread only.

#include "Win/views/CHalvion6View.h"
#include "Win/views/LogFrames.h"
#include "Win/views/WinInputMethodUi.h"
#include "colour/VEKEngineFactory.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CHalvion6Doc;
class Printer;
class QWidget;

struct WindowServices {
    // The queue window's commands: its file choosers and windows, the job
    // settings sheet and the dialogs of its menus.
    CHalvion6View::Dialogs queue;
    // The job log window's: its export and its job-settings dialog.
    CJobLogView::Dialogs job_log;
    // The input method dialog of the Input menu and the input methods.
    WinInputMethodUi::Dialog input_method;
    // The printer settings dialog of the Printer menu, over the main window.
    // A checked-out copy is the dialog's from then on, as
    // printers/PrinterSettingsDialog.h says.
    std::function<bool(QWidget* owner, CHalvion6Doc& document, bool new_printer, Printer& printer,
                       bool checked_out)>
        printer_settings;
    // The instances of the colour engine the job engine makes.
    VEKEngineFactory colour_engine;
};

// The names of the parts left empty, in the struct's order; the server does
// not start unless this is empty.
std::vector<std::wstring> missing_window_services(const WindowServices& services);

// Puts the services the layers below call into them for as long as it
// lives, over main_window (the parent of their dialogs) and document; takes
// them out again when it goes; a part left empty is left as it was. One at a
// time.
class InstalledWindowServices {
public:
    InstalledWindowServices(const WindowServices& services, QWidget* main_window,
                            CHalvion6Doc& document);
    ~InstalledWindowServices();
    InstalledWindowServices(const InstalledWindowServices&) = delete;
    InstalledWindowServices& operator=(const InstalledWindowServices&) = delete;

private:
    std::unique_ptr<WinInputMethodUi> input_ui_;
    bool colour_engine_installed_ = false;
};
