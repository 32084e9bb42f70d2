#pragma once
// What the input methods ask of the user interface (InputMethodUi.h), over
// the queue window: the window as the parent of the plug-ins' dialogs, the
// warning boxes, and the input method dialog it is made with (the window
// services'). A window handed to a plug-in (HvWindow) is the
// address of its widget, which the plug-in may parent its dialog with and
// hands back for the boxes over it.
//
// User-interface thread only.

#include "jobinput/InputMethodUi.h"

#include <functional>

class QWidget;

class WinInputMethodUi final : public IInputMethodUi {
public:
    using Dialog = std::function<bool(QWidget* parent, InputMethod& method, bool is_new)>;

    // Without a dialog the input method dialog says it is not available.
    WinInputMethodUi(QWidget* main_window, Dialog dialog)
        : main_window_(main_window), dialog_(std::move(dialog)) {}

    HvWindow get_main_window() override;
    int32_t warning_box(HvWindow parent, const std::wstring& text, const std::wstring& caption,
                        bool yes_no) override;
    bool edit_input_method(HvWindow parent, InputMethod& method, bool is_new) override;

private:
    QWidget* owner(HvWindow parent) const;

    QWidget* main_window_;
    Dialog dialog_;
};

// The plug-ins' handle of a window, and the window of a handle.
HvWindow window_handle(QWidget* window);
QWidget* window_of(HvWindow handle);
