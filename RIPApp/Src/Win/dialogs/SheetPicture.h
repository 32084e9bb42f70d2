#pragma once
// The status picture of a row of the calibration and page-alignment lists
// and of their legends: a sheet of paper, plain or with a mark. 16 by 16
// pixels, transparent around the sheet. Any thread that may paint.

#include <QPixmap>

enum class SheetMark { none, green_check, orange_check, red_check, red_cross };

QPixmap sheet_picture(SheetMark mark);
