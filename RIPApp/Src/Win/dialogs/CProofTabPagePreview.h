#pragma once
// CProofTabPagePreview: the Preview page of the job-settings dialogs. It
// shows the job's RIP'ed pages in the preview window (JobPreview.h), with
// the page previewer a button away; a dialog without a job shows an empty
// page. It edits no setting.
//
// User-interface thread only.

#include "Win/dialogs/WinRIPPropertyPage.h"

class JobPreviewPage;

class CProofTabPagePreview : public WinRIPPropertyPage {
public:
    CProofTabPagePreview();

    // Makes the preview for the job the first time the page sees one.
    void attach(WinTabbedJobDialog* owner, JobSettings* settings, OptionModel* model, Job* job,
                InputMethod* input_method, bool new_job, bool read_only, bool fast_reprint, bool from_log) override;

    // Null until the page has a job.
    JobPreviewPage* preview() const { return preview_; }

private:
    JobPreviewPage* preview_ = nullptr; // child of the page
};
