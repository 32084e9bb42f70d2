#pragma once
// A modeless window of the queue document: the RIP status, printer status,
// job log and system log windows. The document forwards its hints to each
// open one and closes them when the queue window closes; a window tells the
// document when it goes (CHalvion6Doc::SetWindow with null).
//
// User-interface thread only.

class QWidget;

class IDocumentWindow {
public:
    virtual void OnDocumentHint(int hint) = 0;
    virtual void DestroyWindow() = 0;
    // The window itself, which others may disable and hide for a while (a
    // printer calibration); null for one that is no window of its own.
    virtual QWidget* window_widget() { return nullptr; }

protected:
    ~IDocumentWindow() = default;
};
