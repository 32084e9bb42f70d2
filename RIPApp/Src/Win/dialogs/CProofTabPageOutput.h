#pragma once
// CProofTabPageOutput: the Output page of the job-settings dialogs: how a
// job's pages are rendered and delivered. Eight lists of the option model
// (rotation, the CMYK and grey control scales, anti-aliasing, sharpness,
// duplexing, output tray, stapling), the reduce / enlarge percentage with
// "To Fit", copies, the page range and six switches.
//
// Writing. The page writes the whole of itself into the settings copy when
// it is saved (left, or OK); a few controls save it at once so that the
// model's cascade corrects what depends on them while the page shows:
// stapling, duplexing, anti-aliasing, and on a press finishing through a
// sorter stapler, with stapling on, unchecking collation or reverse order
// or choosing another tray. The rotation and the percentage are written at
// once on their own.
//
// Scale. With "To Fit" the edit shows the fitted percentage and is
// disabled. Leaving the page puts the scale stored before back, so that a
// fitted percentage never becomes the stored scale by a page change; OK
// on the page stores the percentage shown.
//
// The many-copies question is asked once per page object, whatever the
// answer. User-interface thread only.

#include "Win/dialogs/WinRIPPropertyPage.h"

#include <string>

namespace output_page_id {
constexpr int scale = 1025;
constexpr int to_fit = 1026;
constexpr int copies = 1028;
constexpr int rotation = 1029;
constexpr int all_pages = 1030;
constexpr int page_range = 1031;
constexpr int control_scale = 1034;
constexpr int first_page = 1035;
constexpr int last_page = 1036;
constexpr int k_control_scale = 1037;
constexpr int rip_only = 1038;
constexpr int varl_proof = 1039;
constexpr int anti_aliasing = 1040;
constexpr int sharpness = 1041;
constexpr int to_label = 1045;
constexpr int job_slug = 1048;
constexpr int collate = 1294;
constexpr int recombine = 1296;
constexpr int reverse_order = 1297;
constexpr int duplexing = 1299;
constexpr int output_tray = 1300;
constexpr int stapling = 1360;
constexpr int stapling_label = 1374;
} // namespace output_page_id

class CProofTabPageOutput : public WinRIPPropertyPage {
public:
    CProofTabPageOutput();

    void load_page() override;
    bool save_page() override;
    bool on_set_active() override;
    bool on_kill_active() override;

    // The percentage the scale edit shows: with To Fit and a job, the
    // fitted one; else the stored scale, rounded.
    int get_scale_percent();

protected:
    void do_data_exchange(ui::DataExchange& dx) override;
    void on_command(int id) override;
    void on_selection_change(int id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void to_fit_clicked();
    void range_clicked(bool range);
    void scale_left();
    void finishing_changed(int id);
    // Enables the scale edit and the page numbers as To Fit and the range
    // choice allow.
    void enable_scale();
    void enable_page_numbers();
    bool ask_many_copies();

    std::wstring rotation_;
    std::wstring control_scale_;
    std::wstring anti_aliasing_;
    std::wstring sharpness_;
    int32_t percent_ = 100;
    int to_fit_ = 0;
    int rip_only_ = 0;
    int varl_proof_ = 0;
    int job_slug_ = 0;
    int32_t copies_ = 1;
    int range_choice_ = -1;
    int32_t first_page_ = 1;
    int32_t last_page_ = 1;
    int collate_ = 0;
    std::wstring duplexing_;
    std::wstring stapling_;
    std::wstring output_tray_;
    int reverse_order_ = 0;
    std::wstring k_control_scale_;
    int recombine_ = 0;
    bool copies_asked_ = false;
};
