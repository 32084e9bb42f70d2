#pragma once
// Opening a job's preview from the job queue: a window of its own holding
// the preview window for the job (WinPreviewWnd.h), its first page shown,
// until the job dialog's Preview page holds it. Page Up and Page Down move
// between the pages; Enter starts the page previewer on the page shown.
// The window deletes itself when closed, closing a previewer it started.
//
// User-interface thread only.

#include <QWidget>

class Job;
class WinPreviewWnd;

// The job's copy is the window's; the window belongs to owner (null: a
// top-level window of its own).
WinPreviewWnd* open_job_preview(QWidget* owner, const Job& job);
