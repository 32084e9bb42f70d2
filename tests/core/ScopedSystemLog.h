#pragma once
// A system log of the test's own, made known to the core's services for the
// test's lifetime, with its lines read back without their time.
//
// Silence is checked too: an error line the test never read (through lines,
// after the line was written) fails the test when the log goes, so a test
// that logs an error it did not look for fails.

#include "core/CoreLog.h"
#include "foundation/SystemLog.h"
#include "foundation/TextCatalogue.h"
#include "platform/Unicode.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <filesystem>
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
    ~ScopedSystemLog() {
        set_system_log(nullptr);
        const std::vector<std::wstring> all = read_lines();
        for (size_t i = read_; i < all.size(); ++i)
            if (all[i].ends_with(L"\t1"))
                ADD_FAILURE() << "unexpected system-log error line: " << platform::to_utf8(all[i]);
    }

    // Each line as "message<tab>flag". The error lines among them count as
    // looked at.
    std::vector<std::wstring> lines() {
        std::vector<std::wstring> all = read_lines();
        read_ = all.size();
        return all;
    }

    // The next error line not looked at yet is message; it and the lines
    // before it count as looked at.
    void expect_error_line(const std::wstring& message) {
        const std::vector<std::wstring> all = read_lines();
        for (size_t i = read_; i < all.size(); ++i) {
            if (all[i].ends_with(L"\t1")) {
                EXPECT_EQ(platform::to_utf8(all[i]), platform::to_utf8(message + L"\t1"));
                read_ = i + 1;
                return;
            }
        }
        ADD_FAILURE() << "no error line " << platform::to_utf8(message);
    }
    // A list loaded where it had no file yet (a first start): no error line
    // since the last one looked at, and the empty list's file made.
    void expect_new_list_file(const std::wstring& path) {
        const std::vector<std::wstring> all = read_lines();
        for (size_t i = read_; i < all.size(); ++i)
            if (all[i].ends_with(L"\t1"))
                ADD_FAILURE() << "an error line at the first load of " << platform::to_utf8(path)
                              << ": " << platform::to_utf8(all[i]);
        read_ = all.size();
        EXPECT_TRUE(std::filesystem::is_regular_file(platform::to_utf8(path)))
            << platform::to_utf8(path);
    }

private:
    std::vector<std::wstring> read_lines() {
        std::vector<std::wstring> lines;
        for (int32_t i = 0; i < log_->line_count(); ++i) {
            std::wstring line(static_cast<size_t>(log_->line_length(i)) + 1, L'\0');
            log_->get_line(i, line.data(), static_cast<int32_t>(line.size()));
            line.resize(line.size() - 1);
            lines.push_back(line.substr(line.find(L'\t') + 1));
        }
        return lines;
    }

    size_t read_ = 0;
    test_support::TempFolder folder_;
    std::unique_ptr<SystemLog> log_;
};
