#pragma once
// CDownloadCIDFontDlg: "Download CID Font", the list of the CID fonts the
// interpreter has (CidFontFolder.h) and the Start button that runs the
// download dialog (CCIDProcessDlg) modally; the list is made again on
// opening and after every download. OK, Escape and the close box end it.
//
// User-interface thread only.

#include "Win/layer/Dialog.h"

#include <functional>

class QPushButton;

namespace ui {
class ListBox;
}

class CDownloadCIDFontDlg : public ui::Dialog {
public:
    static constexpr int id_fonts = 1000;
    static constexpr int id_start = 1376;
    static constexpr int id_close = 1380;

    explicit CDownloadCIDFontDlg(QWidget* parent);

    // Runs the download dialog over this one; by default a CCIDProcessDlg.
    std::function<void(QWidget* owner)> run_download;

    void fill_font_list();
    ui::ListBox& font_list() { return *fonts_; }

protected:
    void on_init_dialog() override;
    void on_command(int id) override;

private:
    ui::ListBox* fonts_;
};
