#pragma once
// Puts the job-settings dialogs where the queue window's commands find them:
// Print File and Edit Parameters open the Print File dialog. Called once at
// start-up, before the queue window is made.

void install_job_dialogs();
