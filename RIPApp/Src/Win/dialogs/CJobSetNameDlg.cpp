/*
 * Asks for a name and filters it twice: while it is typed, by cutting it before the first
 * forbidden character, and on OK, where it is also trimmed and compared with the names in use. The
 * textChanged connection made in the constructor runs the filter on text set by code too, so
 * on_init_dialog must fill forbidden_ before it sets the proposed name. The member name changes
 * only when a name is accepted.
 */
#include "Win/dialogs/CJobSetNameDlg.h"

#include "Win/dialogs/JobSetNames.h"
#include "Win/layer/DialogTemplate.h"
#include "Win/layer/MessageBox.h"
#include "foundation/FileNames.h"
#include "foundation/TextCatalogue.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>

namespace {

using namespace job_set_name_id;

constexpr int32_t name_refused_text = 430;
constexpr int beep_hz = 440;
constexpr std::chrono::milliseconds beep_length{100};

} // namespace

CJobSetNameDlg::CJobSetNameDlg(QWidget* parent) : ui::Dialog(parent), edit_(new QLineEdit) {
    setObjectName(QStringLiteral("dialog 549"));
    setWindowTitle(QStringLiteral("Job Set Name"));
    const ui::DialogTemplate layout(*this, 199, 97);
    layout.label(L"Enter new job set name.", 10, 8, 180, 8);
    layout.label(L"Avoid the following characters:", 10, 22, 180, 8);
    auto* forbidden_label = new QLabel(QStringLiteral("(characters)"));
    forbidden_label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    add_control(forbidden, layout.place(forbidden_label, 10, 33, 180, 10));
    add_control(job_set_name_id::name, layout.place(edit_, 10, 50, 180, 13));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    add_control(ui::id_ok, layout.place(ok, 40, 74, 50, 14));
    add_control(ui::id_cancel,
                layout.place(new QPushButton(QStringLiteral("Cancel")), 108, 74, 50, 14));
    connect(edit_, &QLineEdit::textChanged, this, [this] { on_text_changed(); });
}

void CJobSetNameDlg::on_init_dialog() {
    ui::Dialog::on_init_dialog();
    // The form asked for with false is searched character by character; the one asked for with
    // true is only displayed.
    forbidden_ = illegal_name_chars_text(false);
    controls().set_text(forbidden, illegal_name_chars_text(true));
    // This must come before the text is set: a proposed name turns OK on again through
    // on_text_changed, while an empty one changes no text, sends no signal and leaves OK off.
    controls().enable(ui::id_ok, false);
    controls().set_text_limit(job_set_name_id::name, max_characters);
    edit_->setText(QString::fromStdWString(name));
    // All of it selected, the caret at its end in view.
    edit_->selectAll();
    edit_->setFocus(Qt::OtherFocusReason);
}

std::wstring CJobSetNameDlg::allowed_part(const std::wstring& text) const {
    // Without a forbidden character the search gives npos, which the minimum turns into the full
    // length. If the colon is forbidden, "plan:a" is cut to "plan".
    return text.substr(0, std::min(text.find_first_of(forbidden_), text.size()));
}

void CJobSetNameDlg::on_text_changed() {
    std::wstring text = edit_->text().toStdWString();
    const std::wstring allowed = allowed_part(text);
    if (allowed.size() != text.size()) {
        tone_(beep_hz, beep_length);
        text = allowed;
        // Setting the cut text comes back here once, with nothing to cut.
        edit_->setText(QString::fromStdWString(text));
        edit_->setCursorPosition(static_cast<int>(text.size()));
    }
    controls().enable(ui::id_ok, text.find_first_not_of(L' ') != std::wstring::npos);
}

void CJobSetNameDlg::on_ok() {
    const std::wstring text = trimmed_name(allowed_part(edit_->text().toStdWString()));
    if (text.empty())
        return;
    bool taken = is_reserved_set_name(text);
    // A false result means the search itself failed, so taken says nothing and the dialog stays
    // open without accepting the name.
    if (!taken && !find_job_set_name(this, text, taken))
        return;
    if (taken) {
        ui::message_box(this, get_text(name_refused_text), L"",
                        {ui::Buttons::ok, ui::Icon::none, 0});
        edit_->selectAll();
        edit_->setFocus(Qt::OtherFocusReason);
        return;
    }
    name = text;
    end_dialog(ui::id_ok);
}
