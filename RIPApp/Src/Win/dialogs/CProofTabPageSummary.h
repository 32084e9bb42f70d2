#pragma once
// CProofTabPageSummary: the Summary page of the job-settings dialogs, the
// last tab and the one each dialog opens on. It shows every setting of the
// dialog's copy at a glance in 35 link labels, grouped as Printer, Color,
// Output, Preview and Archive, and edits nothing.
//
// A label is a link when its setting's lock word is 0 or only "no right"
// (the page it leads to shows the control disabled); a link clicked turns
// to the page and control that set the value. A label whose setting may
// not apply shows the not-applicable text; a value the model only holds as
// a placeholder is drawn in italics. A label is highlighted when its
// setting is free but the label is no live link, or the other way round.
// A group whose page the dialog lacks, in a dialog without a job, shows the
// not-applicable text throughout.
//
// Filled anew at each activation. When the copy names a printer type that
// is not loaded, the printer values keep what the page showed before.
//
// User-interface thread only.

#include "Win/dialogs/WinRIPPropertyPage.h"

#include <cstdint>
#include <functional>
#include <string>

class CSummaryLabel;
class IPrinterTypeAccess;

namespace summary_page_id {
constexpr int printer = 1206;
constexpr int resolution = 1207;
constexpr int input_tray = 1212;
constexpr int media_type = 1209;
constexpr int media_size = 1210;
constexpr int require_calibration = 1231;
constexpr int mode = 1225;
constexpr int colour_target = 1211;
constexpr int rgb_colour_space = 1227;
constexpr int proof_mark = 1232;
constexpr int gray_adjust = 1233;
constexpr int varl_proof = 1214;
constexpr int copies = 1215;
constexpr int rotation = 1216;
constexpr int cmyk_control_scale = 1217;
constexpr int gray_control_scale = 1234;
constexpr int rip_only = 1218;
constexpr int reduce_enlarge = 1219;
constexpr int pages = 1220;
constexpr int anti_aliasing = 1221;
constexpr int sharpness = 1224;
constexpr int collate = 1230;
constexpr int staple = 1228;
constexpr int duplexing = 1223;
constexpr int output_tray = 1229;
constexpr int reverse_order = 1311;
constexpr int job_slug = 1312;
constexpr int recombine_seps = 1313;
constexpr int create_preview = 1222;
constexpr int keep_input = 1236;
constexpr int keep_ripped = 1213;
constexpr int create_archive = 1235;
constexpr int location = 1226;
constexpr int archive_input = 1238;
constexpr int archive_ripped = 1237;
// The captions that hide with their labels.
constexpr int varl_proof_caption = 1315;
constexpr int staple_caption = 1373;
} // namespace summary_page_id

// Where a click on a summary label leads: the page kind (11: the
// registered colour page) and the control focused there.
struct SummaryLink {
    int label;
    int page_kind;
    int control;
};

class CProofTabPageSummary : public WinRIPPropertyPage {
public:
    CProofTabPageSummary();

    bool on_set_active() override;
    void load_page() override;
    bool save_page() override;

    // Every label, in the order clicks are tried.
    static const SummaryLink (&links())[35];
    CSummaryLabel* label(int id) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void fill_labels();
    void fill_printer();
    void fill_colour();
    void fill_output();
    void fill_archive();
    // Shows a setting's value (a flag's yes or no for kinds from 19 up) as
    // its lock word allows.
    void set_label(int id, int32_t kind, const std::wstring& value, bool flag = false,
                   bool not_applicable = false, bool keep_text = false);
    // Shows a text as it is, a link when the kind's setting is free.
    void set_text(int id, int32_t kind, const std::wstring& text);
    void show_not_applicable(int id);
    // Fills the group of that label when the dialog has a job or the
    // group's page; else shows it not applicable throughout.
    void fill_group(int first_label, const std::function<void()>& fill);
    void set_highlights();
    int32_t lock(int32_t kind) const;
    std::wstring choice_text(int32_t kind) const;
    bool group_filled(int page_kind) const;

    // What load_page computed from the printer type; kept while the copy's
    // type is not loaded.
    std::wstring printer_name_;
    std::wstring resolution_;
    std::wstring input_tray_;
    std::wstring media_type_;
    bool has_stapler_ = false;
};
