// The one status picture of the calibration and alignment lists: a white
// sheet, with its mark in the mark's colour and no other.

#include "Win/dialogs/SheetPicture.h"
#include "WidgetTests.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>

namespace {

// How many pixels are mostly the colour (antialiasing blends the edges).
int pixels_near(const QImage& image, QColor colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && std::abs(c.red() - colour.red()) < 24 &&
                std::abs(c.green() - colour.green()) < 24 &&
                std::abs(c.blue() - colour.blue()) < 24)
                ++count;
        }
    return count;
}

TEST(SheetPicture, EachMarkIsDrawnInItsColourOnAWhiteSheet) {
    widget_test::application();
    const QColor green(0, 128, 0), orange(232, 142, 0), red(192, 0, 0);
    const struct {
        const char* name;
        SheetMark mark;
        QColor colour;
    } cases[] = {{"green check", SheetMark::green_check, green},
                 {"orange check", SheetMark::orange_check, orange},
                 {"red check", SheetMark::red_check, red},
                 {"red cross", SheetMark::red_cross, red}};
    const QImage plain = sheet_picture(SheetMark::none).toImage();
    ASSERT_EQ(plain.size(), QSize(16, 16));
    EXPECT_EQ(plain.pixelColor(0, 0).alpha(), 0) << "transparent around the sheet";
    EXPECT_EQ(plain.pixelColor(8, 7), QColor(Qt::white));
    for (const QColor& colour : {green, orange, red})
        EXPECT_EQ(pixels_near(plain, colour), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = sheet_picture(c.mark).toImage();
        EXPECT_GT(pixels_near(image, c.colour), 6);
        for (const QColor& other : {green, orange, red}) {
            if (other != c.colour) {
                EXPECT_EQ(pixels_near(image, other), 0);
            }
        }
    }
    // The check and the cross differ: the cross reaches the sheet's top left.
    EXPECT_NE(sheet_picture(SheetMark::red_check).toImage(),
              sheet_picture(SheetMark::red_cross).toImage());
}

} // namespace
