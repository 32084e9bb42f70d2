/*
 * Builds the group box, label and masked edit, and carries one string between the settings and
 * that edit. load_page copies the stored password into password_ and pushes it to the edit;
 * save_page pulls the edit back into password_ and hands it to the settings. The exchange in
 * do_data_exchange serves both directions, so the member has to be set before a load and read only
 * after a successful save.
 */
#include "Win/dialogs/CProofTabPagePdf.h"

#include "jobs/JobSettings.h"
#include "jobs/OptionModel.h"

#include <QGroupBox>
#include <QLineEdit>

#include <algorithm>

namespace {

using namespace pdf_page_id;

constexpr int pdf_template = 225;
constexpr int page_width = 282;
constexpr int page_height = 263;

} // namespace

CProofTabPagePdf::CProofTabPagePdf()
    : WinRIPPropertyPage(pdf_template, L"PDF", page_width, page_height) {
    place(group, new QGroupBox(QStringLiteral("PDF"), this), 7, 7, 268, 40);
    add_control(password_label, place_label(L"Password:", 16, 24, 44, 8));
    auto* edit = new QLineEdit(this);
    // Masked, and neither copied nor dragged out of the control.
    edit->setEchoMode(QLineEdit::Password);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    place(password, edit, 62, 22, 200, 12);
    controls().set_text_limit(password, max_password);
}

CProofTabPagePdf::~CProofTabPagePdf() {
    std::fill(password_.begin(), password_.end(), L'\0');
}

void CProofTabPagePdf::do_data_exchange(ui::DataExchange& dx) {
    dx.text(password, password_);
}

void CProofTabPagePdf::load_page() {
    if (settings_ == nullptr)
        return;
    password_ = settings_->pdf_password;
    enable_for_state(password, setting_kind::pdf_password);
    update_data(false);
}

bool CProofTabPagePdf::save_page() {
    // True here means that nothing stands in the way: a page that may not be edited has nothing to
    // store.
    if (!may_edit_ || settings_ == nullptr)
        return true;
    if (!update_data(true))
        return false;
    settings_->set_pdf_password(password_);
    return true;
}
