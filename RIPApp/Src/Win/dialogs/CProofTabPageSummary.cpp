/*
 * Shows the job settings as five boxed groups of captions and values, and turns a click on a value
 * into a jump to the control that edits it. The tables of lines and groups drive the layout, the
 * not-applicable display and the highlights. When the page is turned to, load_page gathers what
 * depends on the printer type and fill_labels sends each value through a few setters, which
 * consult the lock word of the option model. The highlights come last, because they compare that
 * lock with the finished labels. links() pairs each label with its target for mousePressEvent.
 */
#include "Win/dialogs/CProofTabPageSummary.h"

#include "Win/dialogs/ProofPageKind.h"
#include "Win/dialogs/WinTabbedJobDialog.h"
#include "Win/layer/DialogUnits.h"
#include "Win/layer/QtRect.h"
#include "Win/views/CSummaryLabel.h"
#include "core/HalvionPrefs.h"
#include "foundation/TextCatalogue.h"
#include "jobs/Job.h"
#include "jobs/JobSettings.h"
#include "jobs/OptionModel.h"
#include "jobs/PPDNames.h"
#include "jobs/PrinterTypeAccess.h"
#include "jobs/ProofMarkRefusal.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace {

using namespace summary_page_id;

constexpr int summary_template = 223;
constexpr int page_width = 282;
constexpr int page_height = 263;

// Catalogue texts: a set flag, a clear flag, a scale fitted to the page,
// and a value that does not apply.
constexpr uint32_t yes_text = 572;
constexpr uint32_t no_text = 573;
constexpr uint32_t to_fit_text = 574;
constexpr uint32_t not_applicable_text = 576;

// Kinds from this one up are flags, shown as yes or no.
constexpr int32_t first_flag_kind = 19;

struct Line {
    // The control id of the value, by which the setters, links() and the click handling find it.
    int label;
    const wchar_t* caption;
    // The option whose lock word decides whether the value is a link and whether it is
    // highlighted.
    int32_t kind;
    // Drawn in the highlight colour by the rule; the archive lines are not.
    bool highlighted = true;
    // An id for a caption that has to be shown and hidden together with its value. 0 makes a plain
    // label that is not looked up again.
    int caption_id = 0;
    // The value on a row of its own below the caption, as wide as the group:
    // profile names are longer than a column holds.
    bool own_row = false;
};

struct Group {
    const wchar_t* title;
    // The page kind whose presence fills the group in a dialog without a job.
    int page_kind;
    // A view of one of the line tables below, which have static storage and so outlive every use
    // of it.
    std::span<const Line> lines;
    int left;
    int top;
    // In dialog units. The Output group widens it to 76 for its longer captions, which leaves its
    // values less room.
    int caption_width = 64;
};

constexpr Line printer_lines[] = {
    {printer, L"Printer:", setting_kind::printer_type},
    {resolution, L"Resolution:", setting_kind::resolution},
    {input_tray, L"Input Tray:", setting_kind::input_slot},
    {media_type, L"Media Type:", setting_kind::media_type},
    {media_size, L"Media Size:", setting_kind::page_size},
    {require_calibration, L"Require Calib.:", setting_kind::require_calibration},
};
constexpr Line colour_lines[] = {
    {mode, L"Mode:", setting_kind::colour_mode},
    {colour_target, L"Color Target:", setting_kind::cmyk_link, true, 0, true},
    {rgb_colour_space, L"RGB Colorspace:", setting_kind::rgb_source},
    {proof_mark, L"Proof Mark:", setting_kind::proof_mark},
    {gray_adjust, L"Gray Adjust:", setting_kind::gray_adjustment},
};
constexpr Line output_lines[] = {
    {varl_proof, L"VarlProof:", setting_kind::varl_proof, true, varl_proof_caption},
    {copies, L"Copies:", setting_kind::copies},
    {rotation, L"Rotation:", setting_kind::rotation},
    {cmyk_control_scale, L"CMYK Control Scale:", setting_kind::control_scale},
    {gray_control_scale, L"Gray Control Scale:", setting_kind::k_control_scale},
    {rip_only, L"RIP Only:", setting_kind::rip_only},
    {reduce_enlarge, L"Reduce / Enlarge:", setting_kind::scale_to_fit},
    {pages, L"Pages:", setting_kind::page_range},
    {anti_aliasing, L"Anti-Aliasing:", setting_kind::anti_aliasing},
    {sharpness, L"Sharpness:", setting_kind::sharpness},
    {collate, L"Collate Output:", setting_kind::collate},
    {staple, L"Staple Output:", setting_kind::stapling, true, staple_caption},
    {duplexing, L"Duplexing:", setting_kind::duplexing},
    {output_tray, L"Output Tray:", setting_kind::output_bin},
    {reverse_order, L"Reverse Order:", setting_kind::reverse_order},
    {job_slug, L"Job Slug:", setting_kind::job_slug},
    {recombine_seps, L"Recombine Seps:", setting_kind::recombine_separations},
};
constexpr Line preview_lines[] = {
    {create_preview, L"Create Preview:", setting_kind::preview},
};
constexpr Line archive_lines[] = {
    {keep_input, L"Keep Input:", setting_kind::delete_input, false},
    {keep_ripped, L"Keep RIP'ed:", setting_kind::keep_ripped},
    {create_archive, L"Create Archive:", setting_kind::create_archive, false},
    {location, L"Location:", setting_kind::archive_path, false},
    {archive_input, L"Archive Input:", setting_kind::archive_input, false},
    {archive_ripped, L"Archive RIP'ed:", setting_kind::archive_ripped, false},
};

// Two columns: Printer, Color, Preview and Archive on the left, Output on
// the right; a row every 10 dialog units.
constexpr int row_height = 10;
// The left column spans 7 to 141 and the right one 145 to 279, inside a page width of 282.
constexpr int column_width = 134;
// Each top on the left is the end of the group above plus 3. A line added to a left-hand group
// therefore means moving all the groups below it, and Archive already ends at 263, the full page
// height.
const Group groups[] = {
    {L"Printer", proof_page::printer, printer_lines, 7, 4},
    {L"Color", proof_page::any_colour, colour_lines, 7, 82},
    {L"Preview", proof_page::preview, preview_lines, 7, 160},
    {L"Archive", proof_page::archive, archive_lines, 7, 188},
    {L"Output", proof_page::output, output_lines, 145, 4, 76},
};

// 15 units are 12 above the first row and 3 below the last. Printer has six rows, 6 * 10 + 15 =
// 75, and ends at 4 + 75 = 79. Color has five lines but also comes to 75, because the target takes
// two rows.
constexpr int group_height(const Group& g) {
    int rows = 0;
    for (const Line& line : g.lines)
        rows += line.own_row ? 2 : 1;
    return rows * row_height + 15;
}

// Finds the group by any label in it, not just the first; null for an id that is in no table.
const Group* group_of(int label) {
    for (const Group& g : groups)
        for (const Line& line : g.lines)
            if (line.label == label)
                return &g;
    return nullptr;
}

// Compares the whole word and tests no single bit: no_right together with another lock is not
// free.
bool is_free(int32_t lock) {
    return lock == 0 || lock == OptionState::no_right;
}

std::wstring last_folder_name(std::wstring folder) {
    // Either separator: settings written elsewhere may use "\".
    auto is_separator = [](wchar_t c) { return c == L'/' || c == L'\\'; };
    // Trailing separators go first, or "/jobs/archive/" would give an empty name instead of
    // "archive".
    while (!folder.empty() && is_separator(folder.back()))
        folder.pop_back();
    const size_t last = folder.find_last_of(L"/\\");
    // A name without a separator, or directly below the root, is returned whole: "/archive" stays
    // "/archive". A path of separators only has become empty by now and is returned so.
    if (last == std::wstring::npos || last == 0)
        return folder;
    return folder.substr(last + 1);
}

} // namespace

// One entry for each line of the tables above. The page kind has to go with the control id,
// because ids repeat between pages: 1038 is the calibration box on the Printer page and the
// RIP-only box on the Output page. The size is part of the type, so it changes here and in the
// declaration when a line is added; a size too large would leave entries of zeros.
const SummaryLink (&CProofTabPageSummary::links())[35] {
    static const SummaryLink table[35] = {
        {printer, proof_page::printer, 1046},
        {resolution, proof_page::printer, 1044},
        {input_tray, proof_page::printer, 1020},
        {media_type, proof_page::printer, 1019},
        {media_size, proof_page::printer, 1032},
        {require_calibration, proof_page::printer, 1038},
        {varl_proof, proof_page::output, 1039},
        {copies, proof_page::output, 1028},
        {rotation, proof_page::output, 1029},
        {cmyk_control_scale, proof_page::output, 1034},
        {gray_control_scale, proof_page::output, 1037},
        {rip_only, proof_page::output, 1038},
        {reduce_enlarge, proof_page::output, 1025},
        {pages, proof_page::output, 1030},
        {job_slug, proof_page::output, 1048},
        {anti_aliasing, proof_page::output, 1040},
        {sharpness, proof_page::output, 1041},
        {duplexing, proof_page::output, 1299},
        {staple, proof_page::output, 1360},
        {collate, proof_page::output, 1294},
        {output_tray, proof_page::output, 1300},
        {reverse_order, proof_page::output, 1297},
        {recombine_seps, proof_page::output, 1296},
        {create_preview, proof_page::preview, 1204},
        {keep_input, proof_page::archive, 1048},
        {keep_ripped, proof_page::archive, 1362},
        {create_archive, proof_page::archive, 1049},
        {location, proof_page::archive, 1360},
        {archive_input, proof_page::archive, 1051},
        {archive_ripped, proof_page::archive, 1050},
        {colour_target, proof_page::any_colour, -999},
        {mode, proof_page::any_colour, 1242},
        {rgb_colour_space, proof_page::any_colour, 1246},
        {proof_mark, proof_page::any_colour, 1313},
        {gray_adjust, proof_page::any_colour, 1201},
    };
    return table;
}

CProofTabPageSummary::CProofTabPageSummary()
    : WinRIPPropertyPage(summary_template, L"Summary", page_width, page_height) {
    const ui::BaseUnits units = ui::base_units(font());
    for (const Group& g : groups) {
        // Siblings of the labels, not their parents, so a label's click
        // reaches the page in the page's own coordinates.
        auto* box = new QGroupBox(QString::fromWCharArray(g.title), this);
        box->setGeometry(
            ui::to_qrect(ui::dialog_rect(g.left, g.top, column_width, group_height(g), units)));
        box->lower();
        // The 12 units leave room for the title of the box.
        int top = g.top + 12;
        for (const Line& line : g.lines) {
            if (line.caption_id != 0)
                place(line.caption_id, new QLabel(QString::fromWCharArray(line.caption), this),
                      g.left + 6, top, g.caption_width, 8);
            else
                place_label(line.caption, g.left + 6, top, g.caption_width, 8);
            // The value moves down a row and starts at the caption's left edge. The step at the
            // end of the loop then passes that second row, as group_height has counted it.
            if (line.own_row) {
                top += row_height;
                place(line.label, new CSummaryLabel(this), g.left + 6, top, column_width - 12, 8);
            } else {
                // The value starts where the caption ends and stops 4 units short of the box: with
                // a caption of 64 it is 134 - 64 - 10 = 60 wide, and with 76 it is 48.
                place(line.label, new CSummaryLabel(this), g.left + 6 + g.caption_width, top,
                      column_width - g.caption_width - 10, 8);
            }
            top += row_height;
        }
    }
}

// Null when there is no control with that id or it is not a summary label; the callers test for
// it. The cast is needed only because controls() is not const.
CSummaryLabel* CProofTabPageSummary::label(int id) const {
    return dynamic_cast<CSummaryLabel*>(
        const_cast<CProofTabPageSummary*>(this)->controls().control(id));
}

bool CProofTabPageSummary::on_set_active() {
    reset_page();
    // Loaded at each turn to the page, so that it shows what the other pages have changed in the
    // settings meanwhile.
    load_page();
    return true;
}

void CProofTabPageSummary::load_page() {
    if (settings_ == nullptr)
        return;
    // A type that is not loaded leaves the printer values as they were.
    if (IPrinterTypeAccess* type = settings_->get_printer_type()) {
        printer_name_ = type->get_device_name();
        std::vector<std::wstring> resolutions;
        type->get_resolution_list(resolutions);
        // The stored resolution counts only if the printer type offers it. It is compared as
        // formatted text, so format_size_text has to write sizes just as the type's list does;
        // without a match the line stays empty.
        const std::wstring shown =
            format_size_text(settings_->resolution_x, settings_->resolution_y);
        resolution_ =
            std::ranges::find(resolutions, shown) != resolutions.end() ? shown : std::wstring();
        input_tray_ = type->get_input_slot_text(settings_->input_slot);
        // An unset media type gives an empty text without asking the printer type.
        media_type_ = settings_->media_type.empty()
                          ? std::wstring()
                          : type->get_media_type_text(settings_->media_type);
        // Decides in fill_labels whether the stapling line is shown at all.
        has_stapler_ = type->get_feature(HvHasStapler) >= 1;
    }
    fill_labels();
    update_data(false);
}

bool CProofTabPageSummary::save_page() {
    // Nothing is written to the settings; the answer is that of the exchange.
    return update_data(true);
}

int32_t CProofTabPageSummary::lock(int32_t kind) const {
    // Without a model every option counts as free, so the values still act as links.
    return model_ != nullptr ? model_->get_state(kind) : 0;
}

std::wstring CProofTabPageSummary::choice_text(int32_t kind) const {
    return model_ != nullptr ? model_->get_choice_text(kind, -1) : std::wstring();
}

bool CProofTabPageSummary::group_filled(int page_kind) const {
    // With a job every group is filled. Without one, a group is filled only if the dialog has the
    // page that edits it. owner_ is not tested here: fill_labels returns early when it is null.
    return job_ != nullptr || owner_->has_page_kind(page_kind);
}

// Chooses wording, link and italics for one value. A flag kind ignores the value and reads not
// applicable, yes or no. Another kind reads not applicable first, then the model's own text for a
// placeholder, and otherwise the value given. keep_text bypasses all of this wording, but the link
// and the italics still follow the lock.
void CProofTabPageSummary::set_label(int id, int32_t kind, const std::wstring& value, bool flag,
                                     bool not_applicable, bool keep_text) {
    CSummaryLabel* shown = label(id);
    if (shown == nullptr)
        return;
    const int32_t word = lock(kind);
    const bool na = (word & OptionState::unavailable) != 0 || not_applicable;
    // The caller's not_applicable takes the link away even when the lock is free. set_highlights
    // later picks up just that difference.
    const bool link = is_free(word) && !not_applicable;
    const bool placeholder = (word & OptionState::placeholder) != 0;
    std::wstring text = value;
    if (!keep_text) {
        if (kind >= first_flag_kind)
            text = get_text(na ? not_applicable_text : flag ? yes_text : no_text);
        else if (na)
            text = get_text(not_applicable_text);
        else if (placeholder)
            text = choice_text(kind);
    }
    shown->SetText(text, link);
    // Set on every fill, so that a label does not stay italic after its placeholder is gone.
    shown->SetItalic(placeholder);
}

// For values that keep their wording whatever the lock says: the lock decides only about the link,
// and italics from an earlier fill are removed.
void CProofTabPageSummary::set_text(int id, int32_t kind, const std::wstring& text) {
    if (CSummaryLabel* shown = label(id)) {
        shown->SetText(text, is_free(lock(kind)));
        shown->SetItalic(false);
    }
}

void CProofTabPageSummary::show_not_applicable(int id) {
    if (CSummaryLabel* shown = label(id)) {
        // False makes it plain text, so a click on it leads nowhere.
        shown->SetText(get_text(not_applicable_text), false);
        shown->SetItalic(false);
    }
}

// Fills a group or, when group_filled says no, marks each of its lines as not applicable. The
// label stands for its group and must be in one of the tables, since the lookup is dereferenced at
// once.
void CProofTabPageSummary::fill_group(int first_label, const std::function<void()>& fill) {
    const Group& g = *group_of(first_label);
    if (group_filled(g.page_kind)) {
        fill();
        return;
    }
    for (const Line& line : g.lines)
        show_not_applicable(line.label);
}

void CProofTabPageSummary::fill_labels() {
    if (owner_ == nullptr || settings_ == nullptr)
        return;
    fill_group(printer, [this] { fill_printer(); });
    fill_group(mode, [this] { fill_colour(); });
    fill_group(varl_proof, [this] { fill_output(); });
    fill_group(create_preview, [this] {
        set_label(create_preview, setting_kind::preview, {}, settings_->create_preview);
    });
    fill_group(keep_input, [this] { fill_archive(); });
    // Lines for an option that is not installed or a press without a
    // stapler are not shown at all.
    const bool varl_installed = HalvionPrefs::is_varl_proofing_installed();
    // Hiding a value also takes it out of the clicks, because mousePressEvent passes over hidden
    // controls. Caption and value are switched together, or one would stand alone.
    controls().show(varl_proof, varl_installed);
    controls().show(varl_proof_caption, varl_installed);
    controls().show(staple, has_stapler_);
    controls().show(staple_caption, has_stapler_);
    // Has to follow the filling: it reads the link state that the setters have just given the
    // labels.
    set_highlights();
}

void CProofTabPageSummary::fill_printer() {
    const JobSettings& s = *settings_;
    set_label(printer, setting_kind::printer_type, printer_name_);
    set_label(resolution, setting_kind::resolution, resolution_);
    set_label(input_tray, setting_kind::input_slot, input_tray_);
    set_label(media_type, setting_kind::media_type, media_type_);
    // Taken from the settings, not from the printer type, so it is current even when that type is
    // not loaded.
    set_label(media_size, setting_kind::page_size, s.get_page_size_text());
    set_label(require_calibration, setting_kind::require_calibration, {}, s.require_calibration);
}

void CProofTabPageSummary::fill_colour() {
    const JobSettings& s = *settings_;
    set_text(mode, setting_kind::colour_mode, s.get_colour_mode_text());
    // A grey job's colour is not managed: its target, RGB space and proof
    // mark do not apply.
    if (job_ != nullptr && job_->rip_kind == 1) {
        // The last argument forces not applicable, without a link, even where the lock is free.
        set_label(colour_target, setting_kind::cmyk_link, {}, false, true);
        set_label(rgb_colour_space, setting_kind::rgb_source, {}, false, true);
        set_label(proof_mark, setting_kind::proof_mark, {}, false, true);
    } else {
        // keep_text is on, so the name of the target stays as the settings give it, whatever the
        // lock says.
        set_label(colour_target, setting_kind::cmyk_link, s.get_colour_target_text(), false, false,
                  true);
        set_label(rgb_colour_space, setting_kind::rgb_source,
                  choice_text(setting_kind::rgb_source));
        // A mark asked for that the proof will not carry says so.
        const std::wstring refusal = proof_mark_refusal(s);
        // Without a refusal the line is a plain yes or no. With one, the text is yes followed by
        // the reason, and it needs keep_text, or set_label would put its own wording in its place.
        if (refusal.empty())
            set_label(proof_mark, setting_kind::proof_mark, {}, s.proof_mark);
        else
            set_label(proof_mark, setting_kind::proof_mark, get_text(yes_text) + L" – " + refusal,
                      true, false, true);
    }
    set_label(gray_adjust, setting_kind::gray_adjustment,
              choice_text(setting_kind::gray_adjustment));
}

void CProofTabPageSummary::fill_output() {
    const JobSettings& s = *settings_;
    set_label(varl_proof, setting_kind::varl_proof, {}, s.varl_proof);
    // Goes through set_text, so the number stays visible even when the option is locked.
    set_text(copies, setting_kind::copies, std::to_wstring(s.copies));
    set_label(rotation, setting_kind::rotation, s.get_rotation_text());
    set_label(gray_control_scale, setting_kind::k_control_scale,
              choice_text(setting_kind::k_control_scale));
    set_label(cmyk_control_scale, setting_kind::control_scale,
              choice_text(setting_kind::control_scale));
    set_label(rip_only, setting_kind::rip_only, {}, s.rip_only);
    // A scale is stored as a factor and shown as a rounded percentage: 0.5 gives 50 and 0.666
    // gives 67. keep_text protects both this number and the to-fit text from set_label's wording.
    set_label(reduce_enlarge, setting_kind::scale_to_fit,
              s.scale_to_fit ? get_text(to_fit_text)
                             : std::to_wstring(std::lround(s.scale * 100.0)),
              false, false, true);
    // A range, not a flag: shown as text, not applicable without a job.
    const bool no_range =
        job_ == nullptr || (lock(setting_kind::page_range) & OptionState::unavailable) != 0;
    if (CSummaryLabel* shown = label(pages)) {
        // The value is a link only with a job and a free lock. A lock other than unavailable still
        // shows the pages, but as plain text.
        shown->SetText(no_range ? get_text(not_applicable_text) : s.get_pages_text(),
                       job_ != nullptr && is_free(lock(setting_kind::page_range)));
        shown->SetItalic(false);
    }
    set_label(anti_aliasing, setting_kind::anti_aliasing, s.get_anti_aliasing_text());
    set_label(sharpness, setting_kind::sharpness, s.get_sharpness_text());
    set_label(collate, setting_kind::collate, {}, s.collate);
    set_label(staple, setting_kind::stapling, s.get_stapling_text());
    set_label(duplexing, setting_kind::duplexing, s.get_duplexing_text());
    set_label(output_tray, setting_kind::output_bin, s.get_output_bin_text());
    set_label(reverse_order, setting_kind::reverse_order, {}, s.reverse_order);
    set_label(job_slug, setting_kind::job_slug, {}, s.job_slug);
    set_label(recombine_seps, setting_kind::recombine_separations, {}, s.recombine_separations);
}

void CProofTabPageSummary::fill_archive() {
    const JobSettings& s = *settings_;
    // The setting says delete and the line says keep, so the flag is turned round: delete_input
    // false shows yes.
    set_label(keep_input, setting_kind::delete_input, {}, !s.delete_input);
    set_label(keep_ripped, setting_kind::keep_ripped, {}, s.keep_ripped);
    set_label(create_archive, setting_kind::create_archive, {}, s.create_archive);
    // Location and the two archive flags mean something only when an archive is made; otherwise
    // all three read not applicable.
    if (s.create_archive) {
        // Only the last folder is shown, as "archive" for "/jobs/archive"; the tip holds the full
        // path.
        set_text(location, setting_kind::archive_path, last_folder_name(s.archive_path));
        if (CSummaryLabel* shown = label(location))
            shown->SetTipText(s.archive_path);
        set_label(archive_input, setting_kind::archive_input, {}, s.archive_input);
        set_label(archive_ripped, setting_kind::archive_ripped, {}, s.archive_ripped);
        return;
    }
    for (int id : {location, archive_input, archive_ripped})
        show_not_applicable(id);
}

void CProofTabPageSummary::set_highlights() {
    for (const Group& g : groups)
        for (const Line& line : g.lines) {
            CSummaryLabel* shown = label(line.label);
            if (shown == nullptr)
                continue;
            // Highlighted when the lock and the label disagree. A free option that is no link,
            // such as the proof mark of a grey job, is highlighted; a free one that is a link, or
            // a locked one that is not, is left plain.
            shown->highlight = line.highlighted && (is_free(lock(line.kind)) !=
                                                    (shown->is_link() && shown->isEnabled()));
            // highlight is a bare field, so the label is told to take it up.
            shown->refresh();
        }
}

// Finds the value under a left click by comparing positions, then has the owner turn to the page
// and control that links() names for it. A click that meets no usable link goes on to the base
// class.
void CProofTabPageSummary::mousePressEvent(QMouseEvent* event) {
    if (owner_ != nullptr && event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        for (const SummaryLink& link : links()) {
            QWidget* control = controls().control(link.label);
            // The position and the label geometry are both in page coordinates, because the labels
            // are direct children of the page. A hidden control keeps its geometry, so it has to
            // be ruled out separately.
            if (control == nullptr || control->isHidden() || !control->geometry().contains(at))
                continue;
            auto* shown = dynamic_cast<CSummaryLabel*>(control);
            // A value that is not an enabled link is passed over, so locked and not-applicable
            // lines do not react.
            if (shown != nullptr && !(shown->is_link() && shown->isEnabled()))
                continue;
            // any_colour stands for whichever colour page this dialog has; the owner supplies the
            // actual kind. The other kinds are used as they stand in the table.
            owner_->go_to_control(link.page_kind == proof_page::any_colour
                                      ? owner_->colour_page_kind()
                                      : link.page_kind,
                                  link.control);
            event->accept();
            return;
        }
    }
    WinRIPPropertyPage::mousePressEvent(event);
}
