#pragma once
// A system log of the test's own, made known to the core's services for the
// test's lifetime, with its lines read back without their time.

#include "core/CoreLog.h"
#include "foundation/SystemLog.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <memory>
#include <string>
#include <vector>

class ScopedSystemLog {
public:
    ScopedSystemLog()
        : log_(std::make_unique<SystemLog>(test_support::wide(folder_ / "slog.txt"),
                                           [] { return std::time_t(1700000000); })) {
        set_system_log(log_.get());
    }
    ~ScopedSystemLog() { set_system_log(nullptr); }

    // Each line as "message<tab>flag".
    std::vector<std::wstring> lines() {
        std::vector<std::wstring> lines;
        for (int32_t i = 0; i < log_->line_count(); ++i) {
            std::wstring line(static_cast<size_t>(log_->line_length(i)) + 1, L'\0');
            log_->get_line(i, line.data(), static_cast<int32_t>(line.size()));
            line.resize(line.size() - 1);
            lines.push_back(line.substr(line.find(L'\t') + 1));
        }
        return lines;
    }

private:
    test_support::TempFolder folder_;
    std::unique_ptr<SystemLog> log_;
};
