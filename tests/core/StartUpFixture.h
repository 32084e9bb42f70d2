#pragma once
// A program folder with its "Plugins" folder, a registry, the preferences
// object, a window that collects what the core posts to it, and the core's
// start-up and shut-down around them. The test's last shut-down runs when
// the fixture goes; then an error line of the system log that the test never
// read (through logged, after it was written) fails the test.

#include "Win/platform/WinMessageQueueDest.h"
#include "core/CRoles.h"
#include "core/CoreObjects.h"
#include "core/CoreStartUp.h"
#include "core/HalvionPrefs.h"
#include "core/RecordingParts.h"
#include "foundation/HvObject.h"
#include "foundation/SystemLog.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "platform/Unicode.h"
#include "support/CollectingUiReceiver.h"
#include "support/FixedRandom.h"
#include "support/ProgramFolder.h"
#include "support/TempFolder.h"
#include "support/plugins/TestPlugins.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// One line of the system log file.
struct LoggedLine {
    std::wstring message;
    bool is_error = false;
};

class StartUpFixture : public ::testing::Test {
protected:
    StartUpFixture() {
        get_roles() = CRoles();
        EXPECT_TRUE(open_english_catalogue());
        auto* dest = new HvObject<WinMessageQueueDest>();
        dest->set_target(window.window(), platform::WM_USER + 1);
        destination = InterfacePtr<IMessageDest>(dest, false);
    }
    ~StartUpFixture() override {
        core_shut_down();
        std::vector<LoggedLine> lines;
        try {
            lines = read_log();
        } catch (const osl_exception&) {
            // No system log could be made: nothing was logged.
        }
        for (size_t i = seen_; i < lines.size(); ++i)
            if (lines[i].is_error)
                ADD_FAILURE() << "unexpected system-log error line: "
                              << platform::to_utf8(lines[i].message);
    }

    // Puts parts in that record their calls, for the fixture's lifetime.
    RecordingParts& record_parts() { return recording.emplace(); }

    void install(const char* plugin) { install_test_plugin(program / "Plugins", plugin); }

    // Runs the start-up; the failure's text, or "" when it succeeded.
    std::wstring start() {
        try {
            core_start_up(destination);
            return L"";
        } catch (const osl_exception& e) {
            return e.what();
        }
    }

    // The system log's lines, read from its file; the error lines among them
    // count as looked at.
    std::vector<LoggedLine> logged() {
        std::vector<LoggedLine> lines = read_log();
        seen_ = lines.size();
        return lines;
    }
    // The error lines not looked at yet are exactly messages, in order; they
    // count as looked at.
    void expect_error_lines(const std::vector<std::wstring>& messages) {
        const std::vector<LoggedLine> lines = read_log();
        std::vector<std::wstring> errors;
        for (size_t i = seen_; i < lines.size(); ++i)
            if (lines[i].is_error)
                errors.push_back(lines[i].message);
        EXPECT_EQ(errors, messages);
        seen_ = lines.size();
    }
    // What the real lists of a first start do: none finds its file yet, none
    // logs an error for it, and each makes its file.
    void expect_first_start_lists() {
        expect_error_lines({});
        const std::wstring job_log = prefs.get_job_log_file();
        const std::wstring job_log_data = job_log.substr(0, job_log.size() - 3) + L"dat";
        for (const std::wstring& list :
             {job_log_data, prefs.get_job_list_file(), prefs.get_input_list_file()})
            EXPECT_TRUE(std::filesystem::is_regular_file(platform::to_utf8(list)))
                << platform::to_utf8(list);
    }
    std::vector<std::wstring> logged_messages() {
        std::vector<std::wstring> messages;
        for (const auto& line : logged())
            messages.push_back(line.message);
        return messages;
    }

    ScopedRegistry registry;
    ScopedProgramFolder program;
    ScopedFixedRandom random;
    HalvionPrefs prefs;
    CollectingUiReceiver window;
    InterfacePtr<IMessageDest> destination;
    std::optional<RecordingParts> recording;

private:
    std::vector<LoggedLine> read_log() {
        SystemLog log(prefs.get_system_log_file());
        std::vector<LoggedLine> lines;
        for (int32_t i = 0; i < log.line_count(); ++i) {
            wchar_t buffer[1100];
            log.get_line(i, buffer, 1100);
            const std::wstring line = buffer;
            const size_t first = line.find(L'\t'), last = line.rfind(L'\t');
            lines.push_back(
                {line.substr(first + 1, last - first - 1), line.substr(last + 1) == L"1"});
        }
        return lines;
    }

    size_t seen_ = 0;
};

} // namespace test_support
