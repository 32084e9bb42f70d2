#pragma once
// The previewer's window: one page of the job at the full size of its
// preview (level 0 of the page's pyramid), in a scrolling area. Page Up and
// Page Down move between the job's pages. A page that cannot be read shows a
// line saying so.

#include <QMainWindow>

#include <string>
#include <vector>

class QLabel;
class QScrollArea;

class PreviewerWindow : public QMainWindow {
public:
    PreviewerWindow(std::vector<std::string> pages, int shown);

    void show_page(int index);
    int shown_page() const { return shown_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const std::vector<std::string> pages_;
    int shown_ = -1;
    QScrollArea* area_;
    QLabel* picture_;
};
