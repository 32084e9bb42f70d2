/*
 * Builds the about box, fills its scrolling credits and stops them when the box loses activation
 * or is destroyed. The constructor creates and lays out the controls; on_init_dialog then reads
 * the catalogue, decides whether the contact line is shown, and starts the credits last. A stop is
 * not final, as the next paint of the credits starts them again.
 */
#include "Win/views/CCreditDialog.h"

#include "Win/views/CCreditStatic.h"
#include "Win/views/CHyperLink.h"
#include "Win/views/ControlStrings.h"
#include "foundation/TextCatalogue.h"
#include "platform/NumberText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cwchar>

namespace {

constexpr uint32_t text_contact_shown = 509;
constexpr uint32_t text_lower_right = 524;
constexpr int speed_index = 1;
constexpr int speed_ms = 30;

} // namespace

CCreditDialog::CCreditDialog(const CHalvion6Doc* document, QWidget* parent)
    : ui::Dialog(parent), credits_(new CCreditStatic(this)),
      contact_(new QLabel(QString::fromWCharArray(app_text::contact_label), this)),
      link_(new CHyperLink(this)) {
    setWindowTitle(QString::fromWCharArray(app_text::about_caption));
    credits_->setFixedSize(picture_width, picture_height);
    link_->setText(QString::fromWCharArray(app_text::maker_web_address));
    link_->set_target(app_text::maker_web_address);
    link_->set_queue_document(document);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    add_control(ui::id_ok, ok);
    add_control(id_credits, credits_);
    add_control(id_contact, contact_);
    add_control(id_link, link_);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(contact_);
    bottom->addWidget(link_);
    bottom->addStretch(1);
    bottom->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(credits_);
    layout->addLayout(bottom);
}

CCreditDialog::~CCreditDialog() {
    // The child widgets are still alive here: the toolkit deletes them later, in the base class's
    // destructor.
    stop_credits();
}

QImage CCreditDialog::background_picture() {
    QImage picture(picture_width, picture_height, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, picture_height);
    sky.setColorAt(0.0, QColor(10, 24, 64));
    sky.setColorAt(1.0, QColor(0, 0, 0));
    painter.fillRect(picture.rect(), sky);
    // Four process-colour bands, as on a proof's control strip.
    const QColor inks[] = {QColor(0, 160, 224), QColor(224, 0, 128), QColor(240, 224, 0),
                           QColor(40, 40, 40)};
    // Bands are 8 by 18 pixels, 22 apart from top to top, so the fourth covers rows 76 to 93.
    for (int i = 0; i < 4; ++i)
        painter.fillRect(QRect(picture_width - 18, 10 + i * 22, 8, 18), inks[i]);
    return picture;
}

void CCreditDialog::on_init_dialog() {
    ui::Dialog::on_init_dialog();
    // A text that gives no number counts as 0 and hides the contact line.
    contact_shown_ = platform::number_of<int32_t>(get_text(text_contact_shown)).value_or(0) != 0;
    if (contact_shown_) {
        link_->attach();
    } else {
        contact_->hide();
        link_->hide();
    }
    credits_->set_background(background_picture());
    credits_->set_lower_right_text(get_text(text_lower_right));
    credits_->set_lines(app_text::credits, L'|');
    credits_->set_speed(speed_index, speed_ms);
    // Comes last because the timer takes its interval from the speed held at the start.
    credits_->start_scrolling();
}

void CCreditDialog::stop_credits() {
    credits_->stop_scrolling();
}

void CCreditDialog::changeEvent(QEvent* event) {
    // This event also comes when the box gains activation, so the state is checked to stop only on
    // the loss.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        stop_credits();
    ui::Dialog::changeEvent(event);
}
