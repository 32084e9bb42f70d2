#pragma once
// CProofTabPageTracking: the Tracking page of the job-settings dialogs: a
// tracking code and a description that the job log shows with the job.
// Both edits are disabled in a read-only dialog and without the right to
// edit job parameters; a disabled edit is never written. The texts reach
// the settings copy when the page is saved.
//
// User-interface thread only.

#include "Win/dialogs/WinRIPPropertyPage.h"

#include <string>

namespace tracking_page_id {
constexpr int description = 1080;
constexpr int code = 1081;
} // namespace tracking_page_id

class CProofTabPageTracking : public WinRIPPropertyPage {
public:
    CProofTabPageTracking();

    void load_page() override;
    bool save_page() override;

protected:
    void do_data_exchange(ui::DataExchange& dx) override;

private:
    std::wstring code_;
    std::wstring description_;
};
