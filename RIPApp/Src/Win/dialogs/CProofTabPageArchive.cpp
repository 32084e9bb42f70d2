/*
 * Moves a job's retention and archive choices between JobSettings and a property page. load_page
 * copies the settings into member fields and update_data(false) shows them; save_page reads the
 * controls back, checks them and writes the settings. The location takes its own way: it is only
 * displayed, and changes through load_page or the folder chooser. Clicking the archive switch runs
 * a save, a model update and a load in that order, so the page shows what the model made of the
 * click.
 */
#include "Win/dialogs/CProofTabPageArchive.h"

#include "Win/dialogs/PageHandlerGuard.h"
#include "Win/layer/DialogUnits.h"
#include "Win/layer/MessageBox.h"
#include "Win/layer/QtRect.h"
#include "Win/views/CPathDialog.h"
#include "Win/views/CStaticFilespec.h"
#include "core/HalvionPrefs.h"
#include "foundation/FileUtilities.h"
#include "foundation/TextCatalogue.h"
#include "jobs/JobSettings.h"
#include "jobs/OptionModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace {

using namespace archive_page_id;

constexpr int archive_template = 558;
constexpr int page_width = 282;
constexpr int page_height = 263;

// Catalogue texts: the folder browser's title, and the refusal of an
// archive with nothing in it.
constexpr uint32_t browse_title_text = 562;
constexpr uint32_t nothing_to_archive_text = 563;

// The switches and the lock word of each.
struct Switch {
    int id;
    int32_t kind;
};
// keep_input is tied to the lock word of delete_input, the setting it shows in reverse. The
// archive path's lock word governs the Browse button, the one control through which the path can
// be changed.
constexpr Switch switches[] = {
    {keep_input, setting_kind::delete_input},       {keep_ripped, setting_kind::keep_ripped},
    {create_archive, setting_kind::create_archive}, {browse, setting_kind::archive_path},
    {archive_input, setting_kind::archive_input},   {archive_ripped, setting_kind::archive_ripped},
};

// Strips repeated separators too, so "/jobs/old//" becomes "/jobs/old". The size test keeps a lone
// "/" as the root folder and lets an empty path through without touching back().
std::wstring without_trailing_separators(std::wstring path) {
    // Either separator: settings written elsewhere may end in "\".
    while (path.size() > 1 && (path.back() == L'/' || path.back() == L'\\'))
        path.pop_back();
    return path;
}

int state(bool on) {
    return on ? 1 : 0;
}

} // namespace

CProofTabPageArchive::CProofTabPageArchive()
    : WinRIPPropertyPage(archive_template, L"Archive", page_width, page_height),
      display_(new CStaticFilespec(0, true, this)) {
    const ui::BaseUnits units = ui::base_units(font());
    // Positions are in dialog units and are converted with the base units of the page's font, so
    // the frames scale with the text like the controls placed in them.
    auto group = [this, units](const char* title, int top, int height) {
        auto* box = new QGroupBox(QString::fromUtf8(title), this);
        box->setGeometry(ui::to_qrect(ui::dialog_rect(7, top, 268, height, units)));
    };
    group("File Retention", 7, 46);
    place(keep_input, new QCheckBox(QStringLiteral("Keep Input File"), this), 16, 20, 120, 10);
    place(keep_ripped, new QCheckBox(QStringLiteral("Keep RIP'ed Pages"), this), 16, 35, 120, 10);

    group("Job Archiving", 60, 100);
    place(create_archive, new QCheckBox(QStringLiteral("Create Job Archive"), this), 16, 74, 120,
          10);
    place_label(L"Job Archive Location", 16, 90, 120, 8);
    place(location, display_, 16, 101, 186, 12);
    place(browse, new QPushButton(QStringLiteral("Browse ..."), this), 208, 100, 58, 14);
    place(archive_input, new QCheckBox(QStringLiteral("Archive Input File"), this), 16, 122, 120,
          10);
    place(archive_ripped, new QCheckBox(QStringLiteral("Archive RIP'ed Pages"), this), 16, 137, 120,
          10);
}

void CProofTabPageArchive::do_data_exchange(ui::DataExchange& dx) {
    dx.check(keep_input, keep_input_);
    dx.check(keep_ripped, keep_ripped_);
    dx.check(create_archive, create_);
    dx.check(archive_input, archive_input_);
    dx.check(archive_ripped, archive_ripped_);
    // The location goes one way, from the field to the display; when saving, location_ keeps the
    // value it already has.
    if (!dx.saving())
        display_->setText(QString::fromStdWString(location_));
}

std::wstring CProofTabPageArchive::default_location() {
    std::wstring folder;
    // folder is declared outside the handler, so it is still empty if the handler fails before
    // assigning it, and the page then shows no location.
    if (the_prefs != nullptr)
        run_page_handler(this, [&folder] { folder = the_prefs->get_archive_folder(true); });
    return without_trailing_separators(folder);
}

void CProofTabPageArchive::load_page() {
    if (settings_ == nullptr)
        return;
    const JobSettings& s = *settings_;
    // The settings record deletion while the box offers keeping, so the value is turned round here
    // and back again in save_page: delete_input true shows an unticked box.
    keep_input_ = state(!s.delete_input);
    keep_ripped_ = state(s.keep_ripped);
    create_ = state(s.create_archive);
    archive_input_ = state(s.archive_input);
    archive_ripped_ = state(s.archive_ripped);

    QColor colour = palette().color(QPalette::WindowText);
    if (!s.archive_path.empty()) {
        location_ = without_trailing_separators(s.archive_path);
        // A missing folder matters only while archiving is on. The default location is not tested
        // here, as get_archive_folder has just been asked for it.
        if (create_ != 0 && !file_exists(location_))
            colour = QColor(255, 0, 0);
    } else {
        location_ = default_location();
    }
    display_->set_text_colour(colour);

    if (model_ != nullptr)
        for (const Switch& sw : switches)
            enable_for_state(sw.id, sw.kind);
    update_data(false);
}

// Returns false to keep the user on the page. Without editing rights or settings there is nothing
// to store, which counts as success. The settings are written only after the checks have passed,
// so a refused save leaves them unchanged.
bool CProofTabPageArchive::save_page() {
    if (!may_edit_ || settings_ == nullptr)
        return true;
    if (!update_data(true))
        return false;
    if (create_ != 0 && archive_input_ == 0 && archive_ripped_ == 0) {
        // A state of 0 means the switch is free. If both archive switches are locked, a refusal
        // would hold the user on a page they could not put right, so the save goes through.
        // Without a model both count as free.
        const bool could_tick = model_ == nullptr ||
                                model_->get_state(setting_kind::archive_input) == 0 ||
                                model_->get_state(setting_kind::archive_ripped) == 0;
        if (!create_just_clicked_ && could_tick) {
            ui::message_box(this, get_text(nothing_to_archive_text), L"",
                            {ui::Buttons::ok, ui::Icon::warning, 0});
            return false;
        }
        // Cleared once used, so the next save with nothing to archive is checked again.
        create_just_clicked_ = false;
    }
    JobSettings& s = *settings_;
    s.delete_input = keep_input_ == 0;
    s.keep_ripped = keep_ripped_ != 0;
    s.create_archive = create_ != 0;
    s.archive_input = archive_input_ != 0;
    s.archive_ripped = archive_ripped_ != 0;
    // An empty location stays empty rather than naming the root folder.
    s.archive_path = location_;
    // load_page strips the separator and this puts it back: "/jobs/old" is stored as "/jobs/old/".
    // The root folder "/" already ends in one and gets no second.
    if (!location_.empty() && location_.back() != L'/')
        s.archive_path += L'/';
    return true;
}

void CProofTabPageArchive::on_command(int id) {
    if (settings_ == nullptr)
        return;
    if (id == create_archive)
        run_page_handler(this, [this] { create_clicked(); });
    else if (id == browse)
        run_page_handler(this, [this] { browse_clicked(); });
}

void CProofTabPageArchive::create_clicked() {
    update_data(true);
    // Must be set before save_page: at this moment neither archive switch may be ticked yet,
    // because the model turns them on only afterwards, and the save would otherwise be refused.
    create_just_clicked_ = true;
    save_page();
    if (model_ != nullptr)
        model_->set_archive_options(create_ != 0, create_ != 0);
    // The model may have changed the archive settings and their lock words, so fields, controls
    // and enabling are all taken afresh.
    load_page();
}

void CProofTabPageArchive::browse_clicked() {
    const std::wstring title = get_text(browse_title_text);
    CPathDialog chooser(nullptr, title.c_str(), location_.c_str(), this);
    // Any result but 1 leaves the location as it was. A chosen folder is held in location_ alone
    // until save_page stores it.
    if (chooser.DoModal() != 1)
        return;
    location_ = chooser.GetPathName();
    display_->set_text_colour(QApplication::palette().color(QPalette::ButtonText));
    update_data(false);
}
