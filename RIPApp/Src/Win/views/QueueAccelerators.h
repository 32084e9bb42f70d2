#pragma once
// The queue window's keys: Ctrl+P (Print File), Ctrl+N (Print Next) and
// Delete (Delete) run their commands through the window's command router,
// as the menu items do, and only while their update handlers enable them, so
// a key never does what the current role or selection does not allow. The
// Space key's context menu belongs to the queue list itself.
//
// User-interface thread only.

#include <QKeySequence>

#include <cstdint>
#include <vector>

namespace ui {
class CommandRouter;
class FrameWindow;
} // namespace ui

struct QueueAccelerator {
    QKeySequence key;
    uint32_t command = 0;
};
const std::vector<QueueAccelerator>& queue_accelerators();

// Runs the command when its update handlers leave it enabled; whether it ran.
bool run_enabled_command(ui::CommandRouter& router, uint32_t command);

// The keys, for as long as the frame lives.
void install_queue_accelerators(ui::FrameWindow& frame);
