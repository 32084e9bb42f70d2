#pragma once
// JobPreviewPage: the Preview page of a job's parameter sheet, which the
// queue's Edit Parameters opens. It holds the preview window for the job
// (WinPreviewWnd.h): a RIP'ed job's first page, or the layout diagram of a
// job not RIP'ed yet. Page Up and Page Down move between the pages; Enter,
// or the page's button, starts the page previewer on the page shown. The
// button is enabled only for a job with page previews. A previewer started
// here is asked to close when the page goes.
//
// User-interface thread only.

#include <QWidget>

class Job;
class JobSettings;
class QPushButton;
class WinPreviewWnd;

class JobPreviewPage final : public QWidget {
public:
    static constexpr int preview_width = 320;
    static constexpr int preview_height = 240;

    // The window keeps copies of the job and settings (null: the job's own).
    JobPreviewPage(const Job& job, const JobSettings* settings, QWidget* parent = nullptr);

    WinPreviewWnd& preview() { return *preview_; }
    QPushButton& previewer_button() { return *previewer_button_; }
    // The page asked for last (from 1); it stays when its preview cannot be read.
    int page() const { return page_; }

    void show_page(int n);
    void open_previewer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WinPreviewWnd* preview_;        // child of the page
    QPushButton* previewer_button_; // child of the page
    int page_ = 1;
};
