#pragma once
// CCIDProcessDlg: "CID Font Add\Remove", the dialog that keeps the CID-font
// receiver (rip/ATObject.h) open while a Macintosh font installer adds or
// removes fonts, and shows its state in the status edit.
//
// States: constructed -> shown ("Initializing...") -> starting ("Creating
// AppleTalk Port", once the window is visible) -> running (the ready text,
// shown only when the receiver's port opened; otherwise the failure text)
// -> Done: the receiver is stopped and released -> closed. Done, Escape and
// the close box all end it; the stop does not wait for a client that is
// still connected (the receiver lets it finish in the background, within
// the receiver's grace time).
//
// User-interface thread only; the receiver runs on its own thread.

#include "Win/layer/Dialog.h"
#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "foundation/Thread.h"
#include "rip/ATObject.h"

#include <string>

class QPlainTextEdit;
class QPushButton;

class CCIDProcessDlg : public ui::Dialog {
public:
    static constexpr int id_status = 1080;

    static constexpr const wchar_t* initializing_text = L"Initializing...";
    static constexpr const wchar_t* creating_port_text = L"Creating AppleTalk Port";
    static constexpr const wchar_t* ready_text =
        L"AppleTalk Port Ready.\r\nServer Name: Qrx CID Download.\r\n***Warning*** Exiting before "
        L"completion\r\n"
        L"may render installer disk unusable.";
    static constexpr const wchar_t* failed_text =
        L"The AppleTalk Port could not be opened.\r\nNo CID font can be added or removed now;\r\n"
        L"the System Log says why.";

    // options: what the receiver is made with (the running system's by default).
    explicit CCIDProcessDlg(QWidget* parent, ATObject::Options options = {});
    ~CCIDProcessDlg() override;

    // The receiver while a download runs; null before and after.
    HvObject<ATObject>* receiver() const { return receiver_.get(); }
    // Whether the receiver's port opened.
    bool is_ready() const { return started_.started; }

protected:
    void showEvent(QShowEvent* event) override;
    void on_cancel() override;

private:
    void start_download();
    void stop_download();
    void set_status(const std::wstring& text);

    QPushButton* done_;
    QPlainTextEdit* status_;
    InterfacePtr<HvObject<ATObject>> receiver_;
    Thread::StartResult started_;
    bool shown_ = false;
    bool closing_ = false;
    ATObject::Options options_;
};
