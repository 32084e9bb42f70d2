/*
 * Shows one page at a time in a label inside a scroll area. The constructor and the paging keys go
 * through show_page, which checks the index, reads the page's pyramid and sets picture and title.
 */
#include "PreviewerWindow.h"

#include "Win/views/PyramidImage.h"
#include "hvf/ImagePyramid.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>

PreviewerWindow::PreviewerWindow(std::vector<std::string> pages, int shown)
    : pages_(std::move(pages)), area_(new QScrollArea(this)), picture_(new QLabel) {
    picture_->setAlignment(Qt::AlignCenter);
    area_->setWidget(picture_);
    // The label fills the area when the page is smaller, which keeps the page centred.
    area_->setWidgetResizable(true);
    area_->setAlignment(Qt::AlignCenter);
    setCentralWidget(area_);
    resize(900, 700);
    show_page(shown);
}

void PreviewerWindow::show_page(int index) {
    // The paging keys rely on this check: a step before the first or past the last page does
    // nothing.
    if (index < 0 || index >= int(pages_.size()) || index == shown_)
        return;
    // Set before the page is read, so paging can go on past an unreadable one.
    shown_ = index;
    const QString path = QString::fromStdString(pages_[size_t(index)]);
    ImagePyramid pyramid;
    pyramid.path = path.toStdWString();
    if (pyramid.read() && pyramid.level_count() > 0) {
        // The pixmap is a copy: the pyramid goes when this function ends.
        picture_->setPixmap(QPixmap::fromImage(pyramid_level_image(pyramid.levels().front())));
    } else {
        picture_->setPixmap({});
        picture_->setText(QStringLiteral("The page preview \"%1\" could not be read.").arg(path));
    }
    setWindowTitle(QStringLiteral("%1 - page %2 of %3 - Previewer")
                       .arg(QFileInfo(path).fileName())
                       .arg(index + 1)
                       .arg(pages_.size()));
}

void PreviewerWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_PageDown)
        show_page(shown_ + 1);
    else if (event->key() == Qt::Key_PageUp)
        show_page(shown_ - 1);
    else
        QMainWindow::keyPressEvent(event);
}
