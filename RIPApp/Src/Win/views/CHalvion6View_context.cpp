// The queue's context menu: at the mouse, or at the selection mark for the
// Space key, enabled by the context menu's own rules rather than the main
// menu's.

#include "Win/views/CHalvion6View.h"
#include "Win/views/CHalvion6View_selection.h"

#include "Win/layer/Rect.h"
#include "Win/views/QueueCommandIds.h"
#include "Win/views/QueueCommandState.h"
#include "Win/views/QueueMenus.h"
#include "core/CRoles.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

#include <algorithm>

// Builds the menu from a snapshot of the selection and shows it through a router of its own, whose
// target passes commands on to the view but does the enabling itself. The mouse event and the
// Space key filter both end here, each giving a global point. The target refers to the local
// snapshot, so the selection, target and router must all last until tracking ends.
void CHalvion6View::OnContextMenu(int x, int y) {
    const Selection selection = current_selection();
    ui::MenuTemplate items = queue_context_menu();
    items.erase(std::remove_if(
                    items.begin(), items.end(),
                    [](const ui::MenuItem& item) { return item.id == queue_cmd::repurpose_job; }),
                items.end());
    // The context menu's own rules decide, not the main menu's update handlers.
    struct ContextTarget final : ui::ICommandTarget {
        CHalvion6View& view;
        const QueueSelection& selection;
        ContextTarget(CHalvion6View& v, const QueueSelection& s) : view(v), selection(s) {}
        bool has_command(uint32_t id) const override { return view.has_command(id); }
        void on_command(uint32_t id) override { view.on_command(id); }
        bool on_update_command(ui::CommandUi& ui) override {
            // The selection is the one taken when the menu was opened, while the role is read anew
            // at each update.
            const std::optional<CommandState> state =
                context_command_state(ui.id(), selection, get_roles().get_current_role());
            if (!state)
                return false;
            ui.enable(state->enabled);
            if (state->text)
                ui.set_text(*state->text);
            return true;
        }
    } target(*this, selection.state);
    ui::CommandRouter router;
    router.add_target(&target);
    ui::track_popup_menu(items, router, x, y);
}

bool CHalvion6View::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested before the cast, since only a key event may be read as QKeyEvent.
    if (watched != list_ || event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space)
        return QWidget::eventFilter(watched, event);
    const int mark = list_->selection_mark();
    if (mark >= 0) {
        const ui::Rect item = list_->item_rect(mark, ui::ItemPart::bounds);
        // The item's rectangle is in viewport coordinates: with the viewport at global (100, 200),
        // a row with left 0 and bottom 40 opens the menu at (100, 240), just under it.
        const QPoint at = list_->viewport()->mapToGlobal(QPoint(item.left, item.bottom));
        OnContextMenu(at.x(), at.y());
    }
    // Space is consumed even without a mark, so the list never handles it itself.
    return true;
}

void CHalvion6View::contextMenuEvent(QContextMenuEvent* event) {
    OnContextMenu(event->globalPos().x(), event->globalPos().y());
}
