/*
 * Keeps an ordered list of targets and offers each command to them one after another, so the order
 * in which they were added settles which one runs it or sets its menu state.
 */
#include "Win/layer/Commands.h"

#include <algorithm>

namespace ui {

// A null or an already listed target is ignored, so adding one twice neither moves it nor makes it
// asked twice.
void CommandRouter::add_target(ICommandTarget* target) {
    if (target != nullptr && std::find(targets_.begin(), targets_.end(), target) == targets_.end())
        targets_.push_back(target);
}

void CommandRouter::remove_target(ICommandTarget* target) {
    targets_.erase(std::remove(targets_.begin(), targets_.end(), target), targets_.end());
}

bool CommandRouter::run(uint32_t id) {
    // A command may change the targets (a window closing itself): walk a copy.
    const std::vector<ICommandTarget*> targets = targets_;
    for (ICommandTarget* target : targets)
        if (target->has_command(id)) {
            target->on_command(id);
            return true;
        }
    return false;
}

void CommandRouter::update(CommandUi& ui) const {
    for (ICommandTarget* target : targets_)
        if (target->on_update_command(ui))
            return;
    ui.enable(std::any_of(targets_.begin(), targets_.end(),
                          [&](const ICommandTarget* t) { return t->has_command(ui.id()); }));
}

} // namespace ui
