#pragma once
// WinPreviewWnd: the job's page in the Preview page of the job dialog. For a
// job that was RIP'ed it shows one page's preview from the page's ".pyr"
// file, scaled to fit; for other jobs a diagram of where the page lands on
// the paper. It also starts the page previewer for a full-size look at the
// job's pages, and asks it to close again.
//
// Bound to one job for its life (SetJob once). The pyramid and the preview
// file list are the window's own; the shown image shares the pyramid's
// pixels. A previewer it started is asked to close when another is started,
// when ClosePreviewer is called, and when the window goes.
//
// User-interface thread only.

#include "Win/layer/Rect.h"
#include "hvf/ImagePyramid.h"
#include "jobs/Job.h"
#include "jobs/JobSettings.h"
#include "platform/LaunchedProcess.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class WinPreviewWnd : public QWidget {
public:
    // How long a waiting close gives the previewer to end.
    static constexpr int close_wait_ms = 3000;

    // With delete_itself the window is deleted once closed.
    explicit WinPreviewWnd(bool delete_itself, QWidget* parent = nullptr);
    ~WinPreviewWnd() override;

    // Places the window in its parent and keeps the rectangle for the
    // layout diagram.
    void Create(const ui::Rect& place);

    // Binds the job and the settings shown (null: the job's own); the window
    // keeps copies. A second call does nothing. A job that can be printed
    // again has its previews: their list is copied and page 1 is shown.
    void SetJob(const Job* job, const JobSettings* settings);
    // Recomputes the layout diagram and repaints, unless no job is bound or
    // a preview is shown.
    void Refresh();
    // Shows page n (from 1) when the job has previews and n names one;
    // the page already shown is not read again.
    void ShowPage(int n);
    // Starts the previewer on page n (from 1) of a job with previews; a
    // missing previewer program is reported with catalogue text 485.
    void OpenPreviewer(int n);
    bool PreviewerExists() const;
    // Asks a previewer started here to close; with wait gives it
    // close_wait_ms to do so.
    void ClosePreviewer(bool wait);

    // What the window shows, for its owner and its tests.
    int shown_page() const { return shown_page_; }
    // The job can be printed again and so has page previews to show.
    bool has_pages() const { return has_preview_; }
    bool has_image() const { return !image_.isNull(); }
    QSize image_size() const { return {image_width_, image_height_}; }
    const std::vector<std::wstring>& preview_files() const { return files_; }
    const ImagePyramid* pyramid() const { return pyramid_.get(); }
    bool layout_valid() const { return layout_.has_value(); }
    const LaunchedProcess& previewer() const { return previewer_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void compute_layout();
    void draw_preview(QPainter& painter) const;
    void draw_layout(QPainter& painter) const;

    struct Layout {
        ui::Rect paper;
        ui::Rect area;
        ui::Rect image;
        bool marker = false;
    };

    std::optional<Job> job_;
    std::optional<JobSettings> settings_;
    ui::Rect place_;
    std::optional<Layout> layout_;
    std::vector<std::wstring> files_;
    bool has_preview_ = false;
    std::unique_ptr<ImagePyramid> pyramid_;
    int shown_page_ = -1;
    int image_width_ = 100;
    int image_height_ = 100;
    QImage image_;
    LaunchedProcess previewer_;
};
