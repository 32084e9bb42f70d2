#pragma once
// A program folder with its "Plugins" folder, a registry, the preferences
// object, a window that collects what the core posts to it, and the core's
// start-up and shut-down around them. The test's last shut-down runs when
// the fixture goes.

#include "core/CRoles.h"
#include "core/CoreObjects.h"
#include "core/CoreStartUp.h"
#include "core/HalvionPrefs.h"
#include "foundation/HvObject.h"
#include "foundation/SystemLog.h"
#include "foundation/WinMessageQueueDest.h"
#include "foundation/osl_exception.h"
#include "core/RecordingParts.h"
#include "support/CollectingUiReceiver.h"
#include "support/FixedRandom.h"
#include "support/ProgramFolder.h"
#include "support/TempFolder.h"
#include "support/plugins/TestPlugins.h"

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
    ~StartUpFixture() override { core_shut_down(); }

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

    // The system log's lines, read from its file.
    std::vector<LoggedLine> logged() {
        SystemLog log(prefs.get_system_log_file());
        std::vector<LoggedLine> lines;
        for (int32_t i = 0; i < log.line_count(); ++i) {
            wchar_t buffer[1100];
            log.get_line(i, buffer, 1100);
            const std::wstring line = buffer;
            const size_t first = line.find(L'\t'), last = line.rfind(L'\t');
            lines.push_back({line.substr(first + 1, last - first - 1), line.substr(last + 1) == L"1"});
        }
        return lines;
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
};

} // namespace test_support
