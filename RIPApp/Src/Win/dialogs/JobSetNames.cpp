/*
 * Normalises job set names, checks them against the reserved ones and the stored files, and runs
 * the list and save operations of NamedJobSet. The store calls go through told_on_failure, which
 * turns a thrown exception into a logged line, a warning box and a false result, so a caller tests
 * a bool and needs no catch of its own. Only the two standard routes are covered: osl_exception,
 * whose text is used as it is, and std::exception, whose text is converted from UTF-8.
 */
#include "Win/dialogs/JobSetNames.h"

#include "Win/layer/MessageBox.h"
#include "core/CoreLog.h"
#include "core/HalvionPrefs.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobs/JobDefaults.h"
#include "jobs/JobSettings.h"
#include "jobs/NamedJobSet.h"
#include "platform/Unicode.h"

#include <cwctype>
#include <exception>
#include <functional>

namespace {

constexpr int32_t save_failed_text = 428;
constexpr int32_t list_failed_text = 429;

bool is_blank(wchar_t c) {
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

// Runs work; a failure it raises is told with the catalogue text, its
// argument(s) the failure's own text after those given.
template <class Work>
bool told_on_failure(QWidget* owner, const std::function<std::wstring(const std::wstring&)>& text,
                     Work work) {
    // Kept outside the try block so that the box opens after the handler has ended, with only the
    // failure's text carried over.
    std::wstring failure;
    try {
        work();
        return true;
    } catch (const osl_exception& e) {
        failure = e.what();
    } catch (const std::exception& e) {
        failure = platform::from_utf8(e.what());
    }
    report_job_set_failure(owner, text(failure));
    return false;
}

} // namespace

std::wstring trimmed_name(const std::wstring& text) {
    size_t first = 0;
    size_t last = text.size();
    // For two blanks, "A4" and one blank, first stops at 2 and last at 4, giving "A4". For text
    // that is all blank, first meets last, the second loop does not run and the result is empty.
    while (first < last && is_blank(text[first]))
        ++first;
    while (last > first && is_blank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

bool is_reserved_set_name(const std::wstring& name) {
    // The name is compared as given, so trim it beforehand; the reserved names come from the
    // catalogue and follow its texts.
    return platform::equal_no_case(name, get_text(factory_defaults_text)) ||
           platform::equal_no_case(name, get_text(default_job_set_text));
}

bool list_job_set_files(QWidget* owner, std::vector<std::wstring>& files) {
    return told_on_failure(
        owner, [](const std::wstring& failure) { return format_text1(list_failed_text, failure); },
        [&] { NamedJobSet::list(files); });
}

bool find_job_set_name(QWidget* owner, const std::wstring& name, bool& taken) {
    std::vector<std::wstring> files;
    // On this path taken keeps the caller's value, so it must not be read after a false result.
    if (!list_job_set_files(owner, files))
        return false;
    taken = false;
    // The name "Draft" is compared as "Draft.ujp", so a file "draft.UJP" counts as taken.
    for (const std::wstring& file : files)
        taken = taken || platform::equal_no_case(file, name + job_set_extension);
    return true;
}

bool save_job_set(QWidget* owner, const std::wstring& file, const JobSettings& settings) {
    return told_on_failure(
        owner,
        [&](const std::wstring& failure) { return format_text2(save_failed_text, file, failure); },
        [&] { NamedJobSet::save(file, settings); });
}

void apply_factory_defaults(JobSettings& settings) {
    // Without preferences, settings stays exactly as the caller passed it.
    if (the_prefs != nullptr)
        apply_job_defaults(*the_prefs, settings, nullptr);
}

bool keep_default_job_set(QWidget* owner) {
    const std::wstring file = NamedJobSet::default_set_file;
    return told_on_failure(
        owner,
        [&](const std::wstring& failure) { return format_text2(save_failed_text, file, failure); },
        [&] {
            // An existing file is never overwritten. Leaving the lambda here counts as success, so
            // the function answers true; the test sits inside the guarded work so that its own
            // failure is told too.
            if (NamedJobSet::exists(file))
                return;
            JobSettings defaults;
            apply_factory_defaults(defaults);
            NamedJobSet::save(file, defaults);
        });
}

void report_job_set_failure(QWidget* owner, const std::wstring& text) {
    // Logged before the box, so the line is written without waiting for the user to answer.
    log_error_line(text);
    ui::message_box(owner, text, L"", {ui::Buttons::ok, ui::Icon::warning, 0});
}
