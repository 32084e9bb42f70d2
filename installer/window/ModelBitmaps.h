#pragma once
// The installer's two bitmaps: the banner of the RedoRudar 12 build (131) and
// that of the DUD 11x0 build (134), drawn by the program itself.
//
// User-interface thread only (they are drawn with the window toolkit).

#include <QPixmap>

namespace mendrel {

inline constexpr int idb_redorudar_banner = 131;
inline constexpr int idb_dud_banner = 134;

// A null pixmap for an id that is not one of the two.
QPixmap model_bitmap(int id);

} // namespace mendrel
