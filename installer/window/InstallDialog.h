#pragma once
// InstallDialog: the installer's dialog 135, "Mendrel 3.1.1". The first time it
// is shown it does the install (FileMoves.h) and shows the report in its
// read-only edit; OK (1022) ends it with IDOK, Escape and the close box with
// IDCANCEL. The work runs on the user-interface thread: the dialog does not
// answer until it is done.
//
// User-interface thread only.

#include "InstallerServices.h"

#include "Win/layer/Dialog.h"

#include <string>

class QPlainTextEdit;

namespace mendrel {

class InstallDialog : public ui::Dialog {
public:
    static constexpr int id_report = 1023;
    static constexpr int id_ok_button = 1022;

    InstallDialog(std::string install_folder, bool redorudar_build,
                  const InstallerServices& services, QWidget* parent);

    // The report as the work made it ("" before the dialog was shown).
    const std::string& report() const { return report_; }
    // Whether the install ran: false before the dialog was shown and after a
    // refusal, which moved nothing.
    bool installed() const { return worked_ && !refused_; }

protected:
    void showEvent(QShowEvent* event) override;
    void on_command(int id) override;

private:
    void show_report(const std::string& text);

    const std::string install_folder_;
    const bool redorudar_build_;
    const InstallerServices& services_;
    QPlainTextEdit* edit_;
    std::string report_;
    bool worked_ = false;
    bool refused_ = false;
};

} // namespace mendrel
