#pragma once
// One virtual press: a printer instance of the virtual press plug-in. It
// answers the server as a press of its model would, and prints by writing
// each page it receives into its output folder as a TIFF file a person can
// open ("Job 00000012 page 001.tif", never over an existing file), with a
// journal of every call it gets beside them (PressJournal.h). The pages of a
// two-sided job name their side in both (PageSide.h).
//
// A job's life: BeginJob opens it, OutputPage writes its pages, EndJob hands
// it to the press, which goes on "printing" it for the settings' number of
// status polls (GetJobStatus answers 5), then reports it printed (3) with its
// page count, or failed (1) in the job failure mode. StopJob takes a job off
// the press; the page output's Stop and the printer's Stop and Reset abandon
// the open job. Pages come whole (OutputPage), or piece by piece: BeginPage,
// its lines or its frame, EndPage (PressPrinter_stream.cpp). The press has
// no strip coding of its own, so bands and page data answer 0, not
// supported; a page of separation plates is refused with a printer error.
//
// The server calls the page output on its print stage's thread and asks the
// status from the Scheduler's and the user interface's: one lock guards the
// state, and is not held while a whole page is written (a streamed page's
// rows are written under it, one call at a time).

#include "PageFiling.h"
#include "PageSide.h"
#include "PluginKit.h"
#include "PressModels.h"
#include "PressSettings.h"
#include "TiffPage.h"

#include "core/contract/IHvPageOutput.h"
#include "core/contract/IHvPrinter.h"
#include "core/contract/IHvPrinterConfig.h"
#include "core/contract/IHvPrinterUI.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class IHvPage;
class IHvProgress;

namespace virtual_press {

class PressPrinter final
    : public plugin_kit::Counted<IHvPrinter, IHvPageOutput, IHvPrinterConfig, IHvPrinterUI> {
public:
    // Settings hold the defaults until the server loads the printer's own.
    PressPrinter(const PressModel& model, Settings settings);

    // IHvPrinter.
    void GetName(wchar_t* buffer, int32_t capacity) override;
    void GetTypeName(wchar_t* buffer, int32_t capacity) override;
    void GetModelName(wchar_t* buffer, int32_t capacity) override;
    // The model's features; the page counts for HvCMYKPageCount and
    // HvGrayPageCount.
    int32_t GetFeature(int32_t id) override;
    void SaveSettings(IHvArchive& archive) override;
    void LoadSettings(IHvArchive& archive) override;
    // True when the output folder is named, exists (it is made when
    // missing) and can be written.
    bool IsConfigured() override;
    int32_t IsBusy() override;
    // 0 ready, 5 printing, 3 with the error text of a failure.
    int32_t GetStatus(wchar_t* buffer, int32_t capacity) override;
    int32_t GetJobStatus(int32_t job_id, int32_t* pages_printed) override;
    int32_t StopJob(int32_t job_id, int32_t* pages_printed) override;
    void Reserved2() override {}
    void Reset() override;
    void Stop(int32_t) override;
    void SetTimeout(int32_t seconds) override;
    // Notes the job queue dump's path in the journal, where a person reading
    // the press's calls finds the server's state beside them.
    void SetDumpFile(const char* path) override;

    // IHvPageOutput.
    int32_t BeginJob(IHvJobInfo* job, const wchar_t* input_slot) override;
    int32_t OutputPage(IHvPage* page, int32_t page_number, int32_t* printed,
                       IHvProgress* progress) override;
    int32_t BeginPage(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                      int32_t, int32_t) override;
    int32_t EndPage(int32_t* printed) override;
    int32_t OutputFrame(int32_t, int32_t, int32_t, int32_t, const uint8_t*, const uint8_t*,
                        const uint8_t*) override;
    void Reserved1() override {}
    int32_t OutputLine(int32_t, int32_t, const uint8_t*) override;
    int32_t SetPageData(int32_t, const uint8_t*) override;
    int32_t OutputBand(int32_t, const uint8_t*, int32_t) override;
    void Reserved3() override {}
    int32_t EndJob(int32_t* printed) override;
    int32_t Stop(int32_t* printed) override;
    int32_t GetPrintedPages(int32_t* printed) override;

    // IHvPrinterConfig: every tray can be aligned; alignments are noted.
    void GetAlignmentInfo(const wchar_t* slot, wchar_t* text_a, int32_t capacity_a, bool* flag_a,
                          wchar_t* text_b, int32_t capacity_b, bool* flag_b, bool* flag_c,
                          bool* flag_d, bool* can_align) override;
    bool SetPageAlignment(const wchar_t* tray, const wchar_t* media, const wchar_t* page_size,
                          int32_t front_x, int32_t front_y, int32_t back_x, int32_t back_y,
                          int32_t time_stamp) override;

    // IHvPrinterUI: no dialog of its own yet; the settings come from the
    // printer's record.
    int32_t ShowSettingsDialog(HvWindow parent) override;

private:
    struct OpenJob {
        int32_t id = 0;
        int32_t pages = 0;
        Duplexing duplexing;
    };
    struct PrintingJob {
        int32_t pages = 0;
        int32_t polls_left = 0;
    };
    // A page coming piece by piece, from BeginPage to EndPage.
    struct StreamedPage {
        // The file goes before its writer is made and after it is gone.
        std::unique_ptr<PageFile> file;
        std::unique_ptr<TiffPageWriter> writer;
        int32_t job_id = 0;
        int32_t page_number = 0;
        std::string side;
        PageFormat format;
    };

    ~PressPrinter() = default;
    void note(const std::string& call);
    void abandon_open_job(const char* why);
    void record_page(const char* call, int32_t job_id, int32_t page_number, const std::string& side,
                     const PageFormat& format, const std::wstring& filed, int32_t* printed);
    void fail_page(const char* call, int32_t job_id, int32_t page_number,
                   const std::string& failure);
    // Drops an unfinished streamed page and its file.
    void drop_streamed_page(const char* why);
    // A streamed page's failure: the page is dropped, the error kept.
    int32_t fail_streamed_page(const char* call, const std::string& failure);
    std::string folder_utf8() const;

    const PressModel& model_;
    mutable std::mutex mutex_;
    Settings settings_;
    int32_t timeout_ = 120;
    std::optional<OpenJob> open_;
    std::map<int32_t, PrintingJob> printing_;
    std::unique_ptr<StreamedPage> streamed_;
    // The last page-output failure, until the next job begins.
    std::wstring error_;
};

} // namespace virtual_press
