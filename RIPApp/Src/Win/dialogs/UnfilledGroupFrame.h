#pragma once
// Group boxes over the colour pickers' own drawings: the style's group
// frame tints the inside of the box, which would change the colours drawn
// there, so these boxes draw an etched frame only.
//
// User-interface thread only.

class QWidget;

void use_unfilled_frame(QWidget* group_box);
