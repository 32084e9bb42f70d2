#pragma once
// CProofTabPagePdf: the PDF page of the job-settings dialogs: the password
// that opens a protected PDF input file. The edit masks every character and
// lets nothing be copied out of it; the page never shows, logs or reports
// the password. It reaches the settings copy when the page is saved.
//
// User-interface thread only.

#include "Win/dialogs/WinRIPPropertyPage.h"

#include <string>

namespace pdf_page_id {
constexpr int password = 1113;
constexpr int password_label = 1115;
constexpr int group = 1116;
} // namespace pdf_page_id

class CProofTabPagePdf : public WinRIPPropertyPage {
public:
    // The longest password the edit takes.
    static constexpr int max_password = 32;

    CProofTabPagePdf();
    ~CProofTabPagePdf() override;

    void load_page() override;
    bool save_page() override;

protected:
    void do_data_exchange(ui::DataExchange& dx) override;

private:
    std::wstring password_;
};
