#pragma once
// The size and layout of a plug-in's message box (CPluginMessageBox): wide
// enough for its text and at least 30 average characters, centred over the
// main window and never larger than it less 100 pixels each way, the text
// above a row of 9-character buttons whose set the box's type chooses.
// Plain arithmetic, in the main window's and the box's pixels.

#include "Win/layer/Rect.h"

#include <optional>

struct PluginBoxMetrics {
    ui::Rect main_window; // where the application's main window stands
    int line_height = 0;  // L: the character height plus the external leading
    int char_width = 0;   // C: the average character width
    bool variable_pitch = true;
    int text_width = 0; // the text's extent, lines broken at line breaks only
    int text_height = 0;
};

struct PluginBoxLayout {
    ui::Rect window; // in the main window's coordinates
    ui::Rect text;   // in the box's
    // The buttons the type shows; the others are hidden.
    std::optional<ui::Rect> ok, cancel, yes, no;
};

// type: 0 OK; 1 OK and Cancel; 2 Yes and No; 3 Yes, No and Cancel; any
// other type shows OK alone.
PluginBoxLayout layout_plugin_box(const PluginBoxMetrics& m, int type);
