/*
 * Fills the function slots of CoreParts with lambdas over the input-method types, the input list,
 * the job list and the job log. Installing creates none of these; the work is done when a slot is
 * called.
 */
#include "jobinput/JobInputParts.h"

#include "core/CoreParts.h"
#include "core/HalvionPrefs.h"
#include "jobinput/InputList.h"
#include "jobinput/InputMethodType.h"
#include "jobs/JobDefaults.h"
#include "jobs/JobList.h"
#include "jobs/JobLog.h"

void install_job_input_parts(CoreParts& parts) {
    parts.load_input_method_types = [] { load_input_method_types(); };
    parts.unload_input_method_types = [] { unload_input_method_types(); };
    parts.get_input_method_type_names = [] { return get_input_method_type_names(); };
    parts.input_method_type_feature = [](const std::wstring& name, int32_t feature) {
        const InputMethodType* type = find_input_method_type(name);
        // A name that matches no type answers 0.
        return type != nullptr ? type->get_feature(feature) : 0;
    };
    parts.make_input_list = [] { return std::make_unique<InputList>(); };
    parts.make_job_list = [] { return std::make_unique<JobList>(); };
    parts.make_job_log = [](const std::wstring& path) {
        // The callback looks the_prefs up each time it runs; while it is null the settings stay as
        // they came.
        auto log = std::make_unique<JobLog>(path, [](JobSettings& settings) {
            if (HalvionPrefs* prefs = the_prefs)
                apply_job_defaults(*prefs, settings, nullptr);
        });
        set_job_log_access(log.get());
        return log;
    };
}
