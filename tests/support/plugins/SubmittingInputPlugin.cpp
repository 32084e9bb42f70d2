// An input-method plug-in that submits what its name tells it to, from a
// thread of its own, once started:
//     "file <path>|<document name>"                  SubmitFile
//     "stream <document name>|<block>|<block>|..."   SubmitStream, each block
//                                                    sent on its own, EndData
//     "cancel <document name>|<block>|..."           the same, ending with Cancel
// Stop waits for the thread. The description then reports what happened:
// "id=<job id> results=<one digit per SendBuffer> stopped=<JobStopped calls>".

#include "TestPluginKit.h"

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace test_plugin;

// The result has at least one part, so callers may use parts[0] unchecked. Empty parts are kept:
// "a||b" gives "a", "" and "b".
std::vector<std::wstring> split(const std::wstring& text) {
    std::vector<std::wstring> parts;
    size_t at = 0;
    for (;;) {
        const size_t bar = text.find(L'|', at);
        // For the last part bar is npos, and substr cuts the oversized count down to the end of
        // the text.
        parts.push_back(text.substr(at, bar - at));
        if (bar == std::wstring::npos)
            return parts;
        at = bar + 1;
    }
}

// SetName has to come before Start, because the worker reads the command. The worker writes the
// job id and the results without a lock, so the description is complete only after Stop or Close
// has joined it.
class SubmittingInput : public Object<IHvInputMethod> {
public:
    explicit SubmittingInput(IHvJobSubmission* submission) : submission_(submission) {
        submission_->AddRef();
    }

    const wchar_t* GetName() override { return command_.c_str(); }
    const wchar_t* GetDescription() override {
        // Built into a member so that the returned pointer outlives the call; the next call
        // replaces the text.
        description_ = L"id=" + std::to_wstring(job_id_) + L" results=" + results_ + L" stopped=" +
                       std::to_wstring(stopped_.load());
        return description_.c_str();
    }
    void SetName(const wchar_t* name) override { command_ = name != nullptr ? name : L""; }
    void SetPrinter(IHvPrinter*, IHvPPDInfo*) override {}
    bool IsValid() override { return true; }
    int32_t Start() override {
        // The thread works on this object through the captured pointer. A second Start needs a
        // Stop in between, as assigning to a thread that is still joinable ends the program.
        worker_ = std::thread([this] { run(); });
        return 0;
    }
    void Stop() override {
        // False before Start and after a join, so Stop, Close and the destructor may follow one
        // another in any order.
        if (worker_.joinable())
            worker_.join();
    }
    void Close() override { Stop(); }
    void JobStopped(int32_t) override { ++stopped_; }
    void SaveSettings(IHvArchive&) override {}

protected:
    ~SubmittingInput() override {
        // The join must come before the Release, since the worker may still be calling the
        // submission.
        Stop();
        submission_->Release();
    }

private:
    void run() {
        // Without a blank, find gives npos and npos + 1 wraps to 0, so the whole name serves both
        // as verb and as argument text.
        const size_t blank = command_.find(L' ');
        const std::wstring verb = command_.substr(0, blank);
        const std::vector<std::wstring> parts = split(command_.substr(blank + 1));
        if (verb == L"file") {
            submission_->SubmitFile(&job_id_, parts[0].c_str(), false,
                                    parts.size() > 1 ? parts[1].c_str() : L"", false);
            return;
        }
        // Any verb other than "file" comes here; "cancel" differs only in how the stream ends.
        IHvSendData* data = submission_->SubmitStream(&job_id_, 0, parts[0].c_str(), false);
        if (data == nullptr) {
            results_ = L"null";
            return;
        }
        // Part 0 is the document name, so the blocks begin at 1.
        for (size_t i = 1; i < parts.size(); ++i) {
            const std::string bytes(parts[i].begin(), parts[i].end());
            void* block = nullptr;
            if (data->AllocateBuffer(&block, static_cast<int32_t>(bytes.size())) != 0) {
                // An "A" marks a block for which no buffer was given; the loop goes on with the
                // next one.
                results_ += L'A';
                continue;
            }
            std::memcpy(block, bytes.data(), bytes.size());
            const int32_t result = data->SendBuffer(block, static_cast<int32_t>(bytes.size()));
            // A block that was refused still belongs to this side and is freed here; one that was
            // accepted is not touched again.
            if (result != 0)
                data->FreeBuffer(block);
            // Results 0 to 9 give one digit each: three blocks of which the second is refused with
            // 1 read "010".
            results_ += static_cast<wchar_t>(L'0' + result);
        }
        if (verb == L"cancel")
            data->Cancel();
        else
            data->EndData();
        data->Release();
    }

    IHvJobSubmission* submission_;
    std::wstring command_;
    std::wstring description_;
    std::wstring results_;
    int32_t job_id_ = 0;
    // Atomic because JobStopped may be called on another thread than the one that reads the
    // description.
    std::atomic<int32_t> stopped_{0};
    std::thread worker_;
};

class SubmittingInputType : public Object<IHvInputMethodType> {
public:
    const wchar_t* GetName() override { return L"Test Submitter"; }
    int32_t GetFeature(int32_t) override { return 0; }
    void GetDefaultSettings(IHvArchive&) override {}
    IHvInputMethod* CreateInputMethod(IHvJobSubmission* submission, IHvPrinter*, IHvPPDInfo*,
                                      IHvArchive&) override {
        // The constructor calls AddRef on the submission at once, so null has to be turned away
        // here.
        return submission != nullptr ? new SubmittingInput(submission) : nullptr;
    }
};

} // namespace

bool HvLoad(IHvUnknown* host, const wchar_t*, wchar_t*, int32_t) {
    IHvRegister* reg = ask_host<IHvRegister>(host, own_register);
    if (reg == nullptr)
        return false;
    // The value 1 is what HvCreateObject compares with, so the two must change together.
    reg->Register(1, HvInputMethodTypeName);
    reg->Release();
    return true;
}

IHvUnknown* HvCreateObject(HvRegistration* registration) {
    return registration != nullptr && registration->value == 1 ? new SubmittingInputType()
                                                               : nullptr;
}

void HvUnload() {}
