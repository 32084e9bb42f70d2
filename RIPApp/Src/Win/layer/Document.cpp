#include "Win/layer/Document.h"

#include <algorithm>

namespace ui {

void Document::add_view(IView* view) {
    if (view != nullptr && std::find(views_.begin(), views_.end(), view) == views_.end())
        views_.push_back(view);
}

void Document::remove_view(IView* view) {
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

void Document::update_all_views(IView* sender, int hint) {
    // A view may open or close others while it handles a hint: walk a copy,
    // and pass over the ones that went meanwhile.
    const std::vector<IView*> views = views_;
    for (IView* view : views)
        if (view != sender && std::find(views_.begin(), views_.end(), view) != views_.end())
            view->on_update(sender, hint);
}

} // namespace ui
