#pragma once
// CMainFrame: the job-queue window, the program's main frame. It holds the
// queue view and carries the title by which a second start finds it; its
// menus, status panes and splitter grow in the next layer.
//
// User-interface thread only.

#include "Win/layer/FrameWindow.h"

class CHalvion6Doc;
class CHalvion6View;

class CMainFrame final : public ui::FrameWindow {
public:
    explicit CMainFrame(CHalvion6Doc& document);

    CHalvion6View& view() { return *view_; }

protected:
    bool on_close() override;

private:
    CHalvion6Doc& document_;
    CHalvion6View* view_; // central widget
};
