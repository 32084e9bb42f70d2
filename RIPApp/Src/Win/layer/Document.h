#pragma once
// The one document of the window program and the views that show it. The
// document keeps what the views draw; whenever it changes, it tells every
// view with a number (a hint) saying what changed, and each view redraws as
// far as the hint asks.
//
// User-interface thread only. The document does not own its views; a view
// removes itself before it goes.

#include <string>
#include <vector>

namespace ui {

class IView {
public:
    // sender: the view that caused the change, or null.
    virtual void on_update(IView* sender, int hint) = 0;

protected:
    ~IView() = default;
};

class Document {
public:
    virtual ~Document() = default;

    void add_view(IView* view);
    void remove_view(IView* view);
    const std::vector<IView*>& views() const { return views_; }

    // Every view but sender gets hint, in the order they were added.
    void update_all_views(IView* sender, int hint);

    const std::wstring& title() const { return title_; }
    void set_title(std::wstring title) { title_ = std::move(title); }
    bool is_modified() const { return modified_; }
    void set_modified_flag(bool modified = true) { modified_ = modified; }

private:
    std::vector<IView*> views_;
    std::wstring title_;
    bool modified_ = false;
};

} // namespace ui
