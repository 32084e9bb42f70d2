#pragma once
// CPluginMessageBox: the box a plug-in asks for through the host's message
// service (core/DisplayMessage.h), and the low-disk warning's: the request's
// text above one of four button sets, sized to the text and centred over the
// main window (PluginBoxLayout.h). With a time-out it closes itself after
// that many seconds with the request's default answer.
//
// Answers: OK 0, Cancel 1, Yes 2, No 3. Closing the box without a button
// (Escape, the window's close) answers the default, as the time-out does:
// the plug-in never gets an answer its box did not offer.
//
// User-interface thread only; the request stays the caller's.

#include "Win/layer/Dialog.h"
#include "Win/views/PluginBoxLayout.h"

#include <cstdint>
#include <string>

class DisplayMessageMessage;
class QLabel;
class QPushButton;

class CPluginMessageBox : public ui::Dialog {
public:
    // The dialog's own caption, unless caption is given.
    static constexpr const wchar_t* default_caption = L"Printer Message";
    static constexpr int id_yes = 6;
    static constexpr int id_no = 7;
    static constexpr int id_text = 1101;
    static constexpr uint32_t timeout_timer = 1;

    CPluginMessageBox(QWidget* owner, const DisplayMessageMessage& request,
                      const wchar_t* caption = nullptr);

    // The answer once the box has closed; the default before.
    int32_t answer() const { return answer_; }

protected:
    void on_init_dialog() override;
    void on_command(int id) override;
    void on_cancel() override { close_with(default_answer_); }
    void on_timer(uint32_t id) override;

private:
    void close_with(int32_t answer);
    PluginBoxMetrics measure() const;

    const std::wstring text_;
    const int32_t type_;
    const int32_t default_answer_;
    const int32_t timeout_seconds_;
    int32_t answer_;
    QLabel* label_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* yes_;
    QPushButton* no_;
};
