#pragma once
// A printer plug-in's printer instance for the tests, answering the calls the
// job engine makes from a table the test fills: the status of each job, the
// printer's own status text and code, whether it is busy, and its features.
// Create it as HvObject<FakePrinter>. Any thread may call it; the table is
// locked.

#include "core/contract/IHvPrinter.h"
#include "foundation/HvObject.h"

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <map>
#include <mutex>
#include <string>

namespace test_support {

class FakePrinter : public IHvPrinter {
public:
    // GetJobStatus's answer for a job, with the pages it reports.
    struct JobAnswer {
        int32_t status = 0;
        int32_t pages = 0;
    };

    void set_job_answer(int32_t job_id, JobAnswer answer) {
        std::lock_guard lock(mutex_);
        jobs_[job_id] = answer;
    }
    void set_status(int32_t code, std::wstring text) {
        std::lock_guard lock(mutex_);
        status_code_ = code;
        status_text_ = std::move(text);
    }
    void set_busy(bool busy) { busy_ = busy; }
    void set_feature(int32_t id, int32_t value) {
        std::lock_guard lock(mutex_);
        features_[id] = value;
    }
    int32_t status_calls() const { return status_calls_; }

    void GetName(wchar_t* buffer, int32_t capacity) override {
        copy(L"Fake Printer", buffer, capacity);
    }
    void GetTypeName(wchar_t* buffer, int32_t capacity) override {
        copy(L"Fake Press", buffer, capacity);
    }
    void GetModelName(wchar_t* buffer, int32_t capacity) override {
        copy(L"Fake Model", buffer, capacity);
    }
    int32_t GetFeature(int32_t id) override {
        std::lock_guard lock(mutex_);
        const auto found = features_.find(id);
        return found != features_.end() ? found->second : 0;
    }
    void SaveSettings(IHvArchive&) override {}
    void LoadSettings(IHvArchive&) override {}
    bool IsConfigured() override { return true; }
    int32_t IsBusy() override { return busy_ ? 1 : 0; }
    int32_t GetStatus(wchar_t* buffer, int32_t capacity) override {
        ++status_calls_;
        std::lock_guard lock(mutex_);
        copy(status_text_, buffer, capacity);
        return status_code_;
    }
    int32_t GetJobStatus(int32_t job_id, int32_t* value) override {
        std::lock_guard lock(mutex_);
        const auto found = jobs_.find(job_id);
        if (found == jobs_.end())
            return 0;
        if (value != nullptr)
            *value = found->second.pages;
        return found->second.status;
    }
    // StopJob's answer and the pages it reports; by default the job had
    // printed already.
    void set_stop_answer(JobAnswer answer) {
        std::lock_guard lock(mutex_);
        stop_answer_ = answer;
    }
    int32_t StopJob(int32_t, int32_t* pages) override {
        std::lock_guard lock(mutex_);
        if (pages != nullptr)
            *pages = stop_answer_.pages;
        return stop_answer_.status;
    }
    void Reserved2() override {}
    void Reset() override {}
    void Stop(int32_t) override {}
    void SetTimeout(int32_t) override {}

    // "IHvUnknown" and "IHvPrinter".
    void* find_interface(const char* const& name) {
        return is_unknown_interface(name) || names_interface(name, IHvPrinter::interface_name)
                   ? this
                   : nullptr;
    }

protected:
    ~FakePrinter() = default;

private:
    static void copy(const std::wstring& text, wchar_t* buffer, int32_t capacity) {
        if (buffer == nullptr || capacity <= 0)
            return;
        const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
        std::wmemcpy(buffer, text.data(), n);
        buffer[n] = L'\0';
    }

    std::mutex mutex_;
    std::map<int32_t, JobAnswer> jobs_;
    JobAnswer stop_answer_{3, 0};
    std::map<int32_t, int32_t> features_;
    int32_t status_code_ = 0;
    std::wstring status_text_ = L"Ready";
    std::atomic<bool> busy_{false};
    std::atomic<int32_t> status_calls_{0};
};

} // namespace test_support
