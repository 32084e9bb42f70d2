/*
 * Binds three keys of the frame window to menu commands. A key press goes through
 * run_enabled_command, which asks the router for the command's state before running it.
 */
#include "Win/views/QueueAccelerators.h"

#include "Win/layer/Commands.h"
#include "Win/layer/FrameWindow.h"
#include "Win/views/QueueCommandIds.h"

#include <QShortcut>

const std::vector<QueueAccelerator>& queue_accelerators() {
    static const std::vector<QueueAccelerator> keys = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), queue_cmd::print_next},
        {QKeySequence(Qt::CTRL | Qt::Key_P), queue_cmd::print_file},
        {QKeySequence(Qt::Key_Delete), queue_cmd::delete_jobs},
    };
    return keys;
}

bool run_enabled_command(ui::CommandRouter& router, uint32_t command) {
    ui::CommandUi state(command);
    router.update(state);
    return state.enabled() && router.run(command);
}

void install_queue_accelerators(ui::FrameWindow& frame) {
    for (const QueueAccelerator& accelerator : queue_accelerators()) {
        // The frame as parent owns the shortcut. A second call on the same frame would bind each
        // key twice, and Qt then reports the key as ambiguous instead of activating it.
        auto* shortcut = new QShortcut(accelerator.key, &frame);
        shortcut->setContext(Qt::WindowShortcut);
        const uint32_t command = accelerator.command;
        QObject::connect(shortcut, &QShortcut::activated, &frame,
                         [&frame, command] { run_enabled_command(frame.commands(), command); });
    }
}
