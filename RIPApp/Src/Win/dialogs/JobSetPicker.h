#pragma once
// What Load Job Set asks of the named job sets: one picked by the user and
// read into the settings. The built-in picker lists the sets of the "Named
// Job Sets" folder; the named job sets dialog takes its place with
// set_job_set_picker once it exists.
//
// User-interface thread only.

#include <functional>

class JobSettings;
class QWidget;

// False when the user picked none or the set could not be read (the
// reading writes why to the system log).
using JobSetPicker = std::function<bool(QWidget* owner, JobSettings& settings)>;

// An empty picker restores the built-in one. Answers the one there before.
JobSetPicker set_job_set_picker(JobSetPicker picker);
bool pick_job_set(QWidget* owner, JobSettings& settings);
