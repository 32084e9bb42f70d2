#pragma once
// The printer status and RIP status windows: small modeless frames, each
// with a scrolling view that stacks the panels of its StatusPanelStack and
// keeps a progress bar per panel in step with it. Both frames keep their
// width (319 pixels of client area, also the least size with 92 of height),
// store their place in the profile ("PrintStatus..." and "RIPStatus..." in
// "Settings") when they close, and refresh once shown.
//
// The document keeps a pointer to each open frame and forwards its hints;
// a frame clears it when it goes. User-interface thread only.

#include "Win/layer/FrameWindow.h"
#include "Win/views/CHalvion6Doc.h"
#include "Win/views/IDocumentWindow.h"
#include "Win/views/StatusPanelStack.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QProgressBar;
class QScrollArea;

// The scrolling view's content: paints the stack; the panels put their
// progress controls in it.
class StatusPanelsView : public QWidget {
public:
    StatusPanelsView(StatusPanelStack& stack, QWidget* parent = nullptr);
    ~StatusPanelsView() override;

    // Font metrics, the panels' width and the content size from the width
    // of the client area.
    void OnInitialUpdate(int client_width);
    void OnDocumentHint(CHalvion6Doc& document, int hint);
    StatusPanelStack& stack() { return stack_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StatusPanelStack& stack_;
};

class StatusFrame : public ui::FrameWindow, public IDocumentWindow {
public:
    struct Kind {
        DocumentWindow window;
        const wchar_t* placement_prefix;
        const wchar_t* title;
    };

    StatusFrame(CHalvion6Doc& document, const Kind& kind, std::unique_ptr<StatusPanelStack> stack);
    ~StatusFrame() override;

    // IDocumentWindow.
    void OnDocumentHint(int hint) override;
    void DestroyWindow() override;
    QWidget* window_widget() override { return this; }

    StatusPanelsView& view() { return *view_; }

    static constexpr int default_width = 319;
    static constexpr int default_height = 92;

protected:
    bool on_close() override;
    void on_posted(uint32_t message_id, uintptr_t wparam, intptr_t lparam) override;

private:
    void save_placement_now();

    CHalvion6Doc& document_;
    const Kind kind_;
    std::unique_ptr<StatusPanelStack> stack_;
    QScrollArea* scroll_;
    StatusPanelsView* view_;
    bool gone_ = false;
};

class CPrintStatusFrame final : public StatusFrame {
public:
    explicit CPrintStatusFrame(CHalvion6Doc& document);
};

class CRipStatusFrame final : public StatusFrame {
public:
    explicit CRipStatusFrame(CHalvion6Doc& document);
};
