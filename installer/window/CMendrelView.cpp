/*
 * Builds the installer's form and carries out what its two buttons ask for. The constructor only
 * creates the controls; OnInitialUpdate then sets the texts for the press model and language,
 * measures them and moves the controls into place, so the form has no useful size before it ran.
 * Clicks end in on_button, which runs the install dialog and notes its success in the shared state
 * before the frame closes.
 */
#include "CMendrelView.h"

#include "InstallDialog.h"
#include "InstallerStrings.h"
#include "ModelBitmaps.h"

#include "platform/Unicode.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <vector>

namespace mendrel {
namespace {

// The form's font, which the texts are measured with.
QFont form_font() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    return font;
}

QLabel* bitmap_label(int resource, QWidget* parent) {
    auto* label = new QLabel(parent);
    const QPixmap pixmap = model_bitmap(resource);
    label->setPixmap(pixmap);
    // The label takes the pixmap's size at once, because OnInitialUpdate reads the shown banner's
    // width as the width of the whole layout.
    label->resize(pixmap.size());
    return label;
}

// A button's size as the template gives it, before the layout.
constexpr int template_button_width = 150;
constexpr int template_button_height = 23;

} // namespace

CMendrelView::CMendrelView(InstallerState& state, const InstallerServices& services,
                           QWidget* parent)
    : QScrollArea(parent), state_(state), services_(services), form_(new QWidget) {
    form_->setFont(form_font());
    controls_.add(id_redorudar_bitmap, bitmap_label(idb_redorudar_banner, form_));
    controls_.add(id_dud_bitmap, bitmap_label(idb_dud_banner, form_));
    auto* intro = new QLabel(form_);
    intro->setWordWrap(true);
    intro->setTextFormat(Qt::PlainText);
    intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    controls_.add(id_intro, intro);
    for (int id : {id_install, id_exit}) {
        auto* button = new QPushButton(form_);
        button->resize(template_button_width, template_button_height);
        controls_.add(id, button);
        connect(button, &QPushButton::clicked, this, [this, id] { on_button(id); });
    }
    setWidget(form_);
    // The form keeps the size OnInitialUpdate gives it, so a viewport that is too small scrolls it
    // instead of squeezing it.
    setWidgetResizable(false);
    horizontalScrollBar()->setSingleStep(10);
    horizontalScrollBar()->setPageStep(100);
    verticalScrollBar()->setSingleStep(10);
    verticalScrollBar()->setPageStep(100);
}

Size CMendrelView::OnInitialUpdate() {
    // Button texts of successive languages lie 100 ids apart and intros 1000 apart; index 0 adds
    // nothing to either.
    const int language = state_.language_index;
    // The English button texts take no arguments, so they are used as they
    // stand.
    controls_.set_text(id_install,
                       platform::from_utf8(installer_string(ids_install_button + 100 * language)));
    controls_.set_text(
        id_exit, platform::from_utf8(installer_string(ids_install_button + 100 * language + 1)));
    // Every model other than redorudar_12_build gets the DUD intro, and the DUD banner below.
    const int intro =
        state_.press_model == redorudar_12_build ? ids_intro_redorudar : ids_intro_dud;
    controls_.set_text(id_intro, platform::from_utf8(installer_string(intro + 1000 * language)));

    const bool redorudar = state_.press_model == redorudar_12_build;
    controls_.show(id_redorudar_bitmap, redorudar);
    controls_.show(id_dud_bitmap, !redorudar);
    const int bitmap = redorudar ? id_redorudar_bitmap : id_dud_bitmap;
    const int width = controls_.control(bitmap)->width();

    // The layout knows controls by index only: the index passed to the measuring callback and the
    // order of layout.places both refer to this array, so visible must be filled in the same
    // order.
    const int tab_order[] = {bitmap, id_intro, id_install, id_exit};
    std::vector<FormControl> visible;
    for (int id : tab_order) {
        const QWidget* control = controls_.control(id);
        const FormControlKind kind = id == bitmap     ? FormControlKind::bitmap
                                     : id == id_intro ? FormControlKind::text
                                                      : FormControlKind::push_button;
        visible.push_back({kind, {control->width(), control->height()}});
    }
    // This must be the font the constructor gave the form, or the measured sizes would not fit the
    // drawn texts.
    const QFontMetrics metrics(form_font());
    const FormLayout layout = lay_out_form(visible, width, [&](size_t index, int max_width) {
        const QString text = QString::fromStdWString(controls_.get_text(tab_order[index]));
        // The height of 1 << 20 pixels is practically no limit, so only max_width makes the text
        // wrap.
        const QRect bounds =
            metrics.boundingRect(QRect(0, 0, max_width, 1 << 20), Qt::TextWordWrap, text);
        return Size{bounds.width(), bounds.height()};
    });
    for (size_t i = 0; i < layout.places.size(); ++i)
        controls_.move(tab_order[i], layout.places[i]);
    form_->resize(layout.form.width, layout.form.height);
    return layout.form;
}

void CMendrelView::on_button(int id) {
    if (id == id_install) {
        InstallDialog dialog(state_.install_folder, state_.press_model == redorudar_12_build,
                             services_, window());
        // After a refusal the frame's closing says the installation was not completed.
        if (dialog.do_modal() == ui::id_ok && dialog.installed())
            state_.install_done = true;
    }
    // Both buttons end here. The frame's on_close reads install_done, so the flag has to be set
    // before this call.
    window()->close();
}

} // namespace mendrel
