#pragma once
// Puts the job-settings dialogs where the queue window's commands find them:
// Print File and Edit Parameters open the Print File dialog, as do the job
// log's View Job Parameters (read-only) and its reprints; Named Job Sets
// the named job sets dialog, which Load Job Set opens as its picker, and the
// Input menu the input method dialog. Called
// once at start-up, before the queue window is made.

void install_job_dialogs();
