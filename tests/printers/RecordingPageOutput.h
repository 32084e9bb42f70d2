#pragma once
// A printer plug-in's page output for the print-stage tests: it notes every
// call it gets as a line of text ("BeginJob Manual", "OutputPage 2", ...),
// answers each call with the codes the test queued for it (3, done, when
// none is left), reports as printed pages the pages it took, and answers as
// an IHvPrinter with the status the test set when asked to. Create it as
// HvObject<RecordingPageOutput>; one thread at a time.

#include "core/contract/IHvPage.h"
#include "core/contract/IHvPageOutput.h"
#include "core/contract/IHvPrinter.h"
#include "core/contract/IHvProgress.h"
#include "foundation/HvObject.h"

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace print_test {

class RecordingPageOutput : public IHvPageOutput, public IHvPrinter {
public:
    void answer(const std::string& call, std::vector<int32_t> codes) {
        for (const int32_t code : codes)
            codes_[call].push_back(code);
    }
    // Makes the output answer IHvPrinter, with this status.
    void be_printer(int32_t status_code, std::wstring status_text) {
        printer_ = true;
        status_code_ = status_code;
        status_text_ = std::move(status_text);
    }

    std::vector<std::string> calls;
    // The lines and bands as received, one entry per call.
    std::vector<std::vector<uint8_t>> data;
    // For each OutputPage: the colour mode and first decoded strip of the page.
    std::vector<int32_t> page_modes;
    int32_t pages = 0;
    // Rows of the current page the plug-in would expect per line.
    int32_t line_bytes = 0;

    int32_t BeginJob(IHvJobInfo*, const wchar_t* slot) override {
        std::string name;
        for (const wchar_t* c = slot; c != nullptr && *c != 0; ++c)
            name += char(*c);
        return note("BeginJob", "BeginJob " + name);
    }
    int32_t OutputPage(IHvPage* page, int32_t number, int32_t* printed,
                       IHvProgress* progress) override {
        page_modes.push_back(page != nullptr && page->HasImage() ? page->GetColorMode() : -1);
        if (progress != nullptr) {
            progress->SetRange(10);
            progress->SetPosition(4);
        }
        const int32_t code = note("OutputPage", "OutputPage " + std::to_string(number));
        *printed = ++pages;
        return code;
    }
    int32_t BeginPage(int32_t number, int32_t width, int32_t width2, int32_t height, int32_t colour,
                      int32_t zero, int32_t x0, int32_t x1, int32_t y0, int32_t y1) override {
        const int32_t xw[2] = {x0, x1};
        const int32_t yw[2] = {y0, y1};
        double x = 0;
        double y = 0;
        std::memcpy(&x, xw, sizeof x);
        std::memcpy(&y, yw, sizeof y);
        line_bytes = width * (colour == 4 ? 4 : colour == 3 ? 3 : 1);
        return note("BeginPage", "BeginPage " + std::to_string(number) + " " +
                                     std::to_string(width) + " " + std::to_string(width2) + " " +
                                     std::to_string(height) + " colour " + std::to_string(colour) +
                                     " " + std::to_string(zero) + " " + std::to_string(int(x)) +
                                     " x " + std::to_string(int(y)) + " dpi");
    }
    int32_t EndPage(int32_t* printed) override {
        *printed = ++pages;
        return note("EndPage", "EndPage");
    }
    int32_t OutputFrame(int32_t zero, int32_t width, int32_t stride, int32_t height,
                        const uint8_t* channels, const uint8_t* planar, const uint8_t*) override {
        return note("OutputFrame", "OutputFrame " + std::to_string(zero) + " " +
                                       std::to_string(width) + " " + std::to_string(stride) + " " +
                                       std::to_string(height) + " " +
                                       std::to_string(reinterpret_cast<intptr_t>(channels)) + " " +
                                       std::to_string(reinterpret_cast<intptr_t>(planar)));
    }
    void Reserved1() override {}
    int32_t OutputLine(int32_t, int32_t line, const uint8_t* bytes) override {
        data.emplace_back(bytes, bytes + (bytes != nullptr ? line_bytes : 0));
        return note("OutputLine", "OutputLine " + std::to_string(line));
    }
    void Reserved2() override {}
    int32_t SetPageData(int32_t length, const uint8_t*) override {
        return note("SetPageData", "SetPageData " + std::to_string(length));
    }
    int32_t OutputBand(int32_t lines, const uint8_t* bytes, int32_t length) override {
        data.emplace_back(bytes, bytes + length);
        return note("OutputBand",
                    "OutputBand " + std::to_string(lines) + " " + std::to_string(length));
    }
    void Reserved3() override {}
    int32_t EndJob(int32_t* printed) override {
        *printed = pages;
        return note("EndJob", "EndJob");
    }
    int32_t Stop(int32_t* printed) override {
        *printed = pages;
        return note("Stop", "Stop");
    }
    int32_t GetPrintedPages(int32_t* printed) override {
        *printed = pages;
        return note("GetPrintedPages", "GetPrintedPages");
    }

    // IHvPrinter: only the status is asked.
    void GetName(wchar_t*, int32_t) override {}
    void GetTypeName(wchar_t*, int32_t) override {}
    void GetModelName(wchar_t*, int32_t) override {}
    int32_t GetFeature(int32_t) override { return 0; }
    void SaveSettings(IHvArchive&) override {}
    void LoadSettings(IHvArchive&) override {}
    bool IsConfigured() override { return true; }
    int32_t IsBusy() override { return 0; }
    int32_t GetStatus(wchar_t* buffer, int32_t capacity) override {
        const size_t n = std::min(status_text_.size(), size_t(capacity - 1));
        std::wmemcpy(buffer, status_text_.data(), n);
        buffer[n] = 0;
        return status_code_;
    }
    // A press that prints a job after taking it reports its pages when it is
    // asked: job_status then (0 no news, 3 printed), with the pages taken.
    int32_t job_status = 0;
    int32_t GetJobStatus(int32_t, int32_t* printed) override {
        if (printed != nullptr)
            *printed = pages;
        return job_status;
    }
    int32_t StopJob(int32_t, int32_t*) override { return 3; }
    void Reset() override {}
    void Stop(int32_t) override {}
    void SetTimeout(int32_t) override {}

    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name) || names_interface(name, IHvPageOutput::interface_name))
            return static_cast<IHvPageOutput*>(this);
        if (printer_ && names_interface(name, IHvPrinter::interface_name))
            return static_cast<IHvPrinter*>(this);
        return nullptr;
    }

protected:
    virtual ~RecordingPageOutput() = default;

private:
    int32_t note(const std::string& call, const std::string& line) {
        calls.push_back(line);
        std::deque<int32_t>& queued = codes_[call];
        if (queued.empty())
            return output_done;
        const int32_t code = queued.front();
        queued.pop_front();
        return code;
    }

    std::map<std::string, std::deque<int32_t>> codes_;
    bool printer_ = false;
    int32_t status_code_ = 0;
    std::wstring status_text_;
};

} // namespace print_test
