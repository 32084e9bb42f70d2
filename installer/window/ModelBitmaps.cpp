/*
 * Paints the installer's banners in code at one fixed size, with no image files to load.
 * model_bitmap chooses the press name and accent colour by id, and banner draws them over a
 * background common to both.
 */
#include "ModelBitmaps.h"

#include <QLinearGradient>
#include <QPainter>

namespace mendrel {
namespace {

// The view takes the form's width from the banner, so a change here also moves the intro's line
// breaks and the frame's size.
constexpr int banner_width = 420;
constexpr int banner_height = 96;

QPixmap banner(const QString& press, const QColor& accent) {
    QPixmap pixmap(banner_width, banner_height);
    QPainter painter(&pixmap);
    QLinearGradient background(0, 0, banner_width, banner_height);
    background.setColorAt(0, QColor(18, 36, 74));
    background.setColorAt(1, QColor(44, 78, 140));
    // Has to cover the whole pixmap, since a new QPixmap starts with undefined contents.
    painter.fillRect(pixmap.rect(), background);
    // The accent strip fills rows 90 to 95, clear of the subtitle's box, which ends at row 69.
    painter.fillRect(QRect(0, banner_height - 6, banner_width, 6), accent);

    painter.setPen(Qt::white);
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(22);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(16, 10, banner_width - 32, 32), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Varonyx Professional Server"));
    QFont subtitle(QStringLiteral("Arial"));
    subtitle.setPixelSize(15);
    painter.setFont(subtitle);
    painter.drawText(QRect(16, 46, banner_width - 32, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("for ") + press + QStringLiteral(" \u2014 Mendrel 3.1.1"));
    return pixmap;
}

} // namespace

QPixmap model_bitmap(int id) {
    if (id == idb_redorudar_banner)
        return banner(QStringLiteral("Reved RedoRudar 12"), QColor(214, 62, 48));
    if (id == idb_dud_banner)
        return banner(QStringLiteral("Didav DUD 11x0"), QColor(240, 170, 30));
    return {};
}

} // namespace mendrel
