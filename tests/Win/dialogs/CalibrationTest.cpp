// A printer's calibration from its settings dialog: the calibration program
// started from the program folder with its arguments as given, what its
// messages do to printing, the dialog and the status windows, a program that
// ends without finishing, a finish sent by another process, a program that
// cannot be started, and the profiles the server's own stand-in leaves.

#include "PrinterDialogFixture.h"

#include "Win/views/CHalvion6Doc.h"
#include "core/HalvionPrefs.h"
#include "core/PressModel.h"
#include "core/PrinterListAccess.h"
#include "foundation/TextCatalogue.h"
#include "platform/CalibrationChannel.h"
#include "platform/LaunchedProcess.h"
#include "printers/PPDReader.h"
#include "printers/PrinterType.h"
#include "support/BuildTree.h"
#include "support/FileContents.h"

#include <QTest>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

using namespace printer_dialog_test;
namespace ch = calibration_channel;

// A status window that notes when it is hidden and shown again.
class NotingWindow : public QWidget, public IDocumentWindow {
public:
    // The windows of a test share one list of notes, so the order between windows can be checked
    // as well. The list is held by reference and must outlive them.
    NotingWindow(std::vector<std::string>& notes, std::string name)
        : notes_(notes), name_(std::move(name)) {}
    void OnDocumentHint(int) override {}
    // Nothing is deleted here: the windows are local variables of the test.
    void DestroyWindow() override {}
    QWidget* window_widget() override { return this; }
    // Qt's show() and hide() both come through this virtual method. The note is taken before the
    // change, so "rip hidden (off)" means that the window was already disabled when it was hidden,
    // and "rip shown" that it was enabled before it came back.
    void setVisible(bool on) override {
        notes_.push_back(name_ + (on ? " shown" : " hidden") + (isEnabled() ? "" : " (off)"));
        QWidget::setVisible(on);
    }

private:
    std::vector<std::string>& notes_;
    std::string name_;
};

class CalibrationTest : public PrinterDialogFixture {
protected:
    // The access pointer is global and points into the fixture, so the destructor clears it before
    // the list goes away.
    CalibrationTest() { set_printer_list_access(&list); }
    ~CalibrationTest() override { set_printer_list_access(nullptr); }

    // The program is copied under the name Calibrate, whatever its own file is called. The
    // parameter hides the fixture's folder of the same name, hence this->program.
    void install(const std::filesystem::path& program) {
        std::filesystem::copy_file(program, this->program / "Calibrate",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Runs a calibration in the dialog and waits for its end.
    void calibrate(const std::wstring& printer_name) {
        // The printer is renamed by taking it out of the list and putting it back. release() gives
        // up ownership before the checkin; otherwise the printer handed to the list would be
        // deleted at the end of this function.
        std::unique_ptr<Printer> named(list.checkout(id));
        named->set_name(printer_name);
        Printer* copy = named.release();
        list.checkin(id, copy);
        edit(
            [&](CGenericPrinterDlg& d) {
                d.OnMenuCommand(calibration_cmd::perform);
                // The wait keeps processing events, so the dialog can take in the program's
                // messages meanwhile. If nothing was started it ends at once, and after 60 seconds
                // it fails.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !d.calibration_running(); }, 60000));
                // Read while the dialog is still open, because the Cancel that follows ends it.
                enabled_at_end = d.isEnabled();
                d.controls().click(ui::id_cancel);
            },
            &document);
    }
    // Reads back one argument per line from a file in the program folder. Quotes, commas and
    // spaces inside an argument therefore stay visible as they arrived; without the file the
    // result is empty.
    std::vector<std::wstring> arguments() {
        std::vector<std::wstring> lines;
        std::ifstream in(program / "arguments.txt");
        for (std::string line; std::getline(in, line);)
            lines.push_back(platform::from_utf8(line));
        return lines;
    }

    CHalvion6Doc document;
    bool enabled_at_end = false;
};

TEST_F(CalibrationTest, TheProgramsMessagesPausePrintingHideTheWindowsAndBringThemBack) {
    std::vector<std::string> notes;
    // The messages are fed straight to the dialog in this test, without a process, so each effect
    // can be checked right after its message.
    NotingWindow rip(notes, "rip"), print(notes, "print"), job_log(notes, "job log"),
        system_log(notes, "system log");
    document.SetWindow(DocumentWindow::rip_status, &rip);
    document.SetWindow(DocumentWindow::printer_status, &print);
    document.SetWindow(DocumentWindow::job_log, &job_log);
    document.SetWindow(DocumentWindow::system_log, &system_log);
    // A text of exactly the largest length a message may have, to show that its last character is
    // not cut off.
    const std::wstring longest(ch::max_text, L'x');
    edit(
        [&](CGenericPrinterDlg& d) {
            d.OnCalibrationMessage(ch::started, L"");
            EXPECT_FALSE(d.isEnabled());
            EXPECT_FALSE(list.get_printing_enabled());
            d.OnCalibrationMessage(ch::log_error, longest);
            d.OnCalibrationMessage(ch::log_info, L"measured");
            // A text that could not be read logs nothing.
            d.OnCalibrationMessage(ch::log_info, L"");
            // Message 0 ends the calibration: the dialog is enabled, printing goes on and the
            // windows return.
            d.OnCalibrationMessage(0, L"");
            EXPECT_TRUE(d.isEnabled());
            EXPECT_TRUE(list.get_printing_enabled());
            d.controls().click(ui::id_cancel);
        },
        &document);
    // The logs are hidden before the two status windows, but the status windows come back first,
    // so the return is not the reverse of the hiding.
    EXPECT_EQ(notes,
              (std::vector<std::string>{"job log hidden (off)", "system log hidden (off)",
                                        "rip hidden (off)", "print hidden (off)", "rip shown",
                                        "print shown", "job log shown", "system log shown"}));
    // A log line ends in a tab and 1 for an error or 0 for information. Finding "measured" last
    // also shows that neither the empty text nor the finish added a line.
    const Texts lines = log.lines();
    EXPECT_EQ(lines[lines.size() - 2], longest + L"\t1") << "the whole text, as an error";
    EXPECT_EQ(lines.back(), L"measured\t0");
    // The windows end with this test body, before the fixture's document does, so the document
    // must let go of them here.
    for (DocumentWindow kind : {DocumentWindow::rip_status, DocumentWindow::printer_status,
                                DocumentWindow::job_log, DocumentWindow::system_log})
        document.SetWindow(kind, nullptr);
}

TEST_F(CalibrationTest, TheProgramGetsItsArgumentsAsGivenAndOnlyItsOwnFinishCounts) {
    install(VARONYX_FAKE_CALIBRATOR);
    struct Case {
        const char* name;
        std::wstring printer;
        Texts log_end;
    };
    // The printer's name reaches the program as its second argument, so "dies" and "forges" also
    // select what the program does. An empty log_end compares two empty ranges and so checks
    // nothing in the log.
    const Case cases[] = {
        {"a name with quotes and commas", L"Proof \"A\", B", {}},
        {"a program that ends before its finish", L"dies", {get_text(190) + L"\t1"}},
        {"a finish from the program's child", L"forges", {L"after the forgery\t0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.lines();
        calibrate(c.printer);
        // The type name, the printer name and the language arrive as three whole arguments; Proof
        // "A", B is neither split at the comma or spaces nor stripped of its quotes.
        EXPECT_EQ(arguments(), (Texts{L"Test Press", c.printer, prefs.get_language()}));
        EXPECT_TRUE(list.get_printing_enabled()) << "printing on again";
        EXPECT_TRUE(enabled_at_end);
        const Texts lines = log.lines();
        // Compares just the last lines, as many as the case lists. In the child's case the line
        // logged after the forged finish shows that the dialog was still listening to its own
        // program.
        EXPECT_EQ(Texts(lines.end() - std::ptrdiff_t(c.log_end.size()), lines.end()), c.log_end);
    }
}

TEST_F(CalibrationTest, NothingStartsWithoutOkAndAMissingProgramLeavesPrintingPaused) {
    // Refusing the question leaves one box and printing on; nothing was paused yet.
    ok_cancel_answer = ui::Answer::cancel;
    calibrate(L"Proofer");
    EXPECT_TRUE(list.get_printing_enabled());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, get_text(117));

    // Cleared so that the count below covers the second attempt alone: the question again and then
    // the error.
    boxes.clear();
    ok_cancel_answer = ui::Answer::ok;
    calibrate(L"Proofer");
    ASSERT_EQ(boxes.size(), 2u);
    // No program was installed in this test, so the start itself fails. The box and the log must
    // carry this same text, with the full path.
    const std::wstring said =
        L"The calibration program " + program.wide() +
        L"/Calibrate could not be started: The system cannot find the file specified. "
        L"Printing stays paused until it is resumed with Resume Printing in the Queue menu.";
    EXPECT_EQ(boxes[1].text, said) << "the reason, and that printing stays paused";
    log.expect_error_line(said);
    EXPECT_FALSE(list.get_printing_enabled()) << "paused until the operator resumes it";
}

TEST_F(CalibrationTest, TheStandInCalibratesEveryPaperTypeOfThePressModel) {
    install(test_support::built_program_folder() / "Calibrate");
    std::filesystem::copy_file(test_support::built_program_folder() / "Strings.ENGLISH",
                               program / "Strings.ENGLISH");
    calibrate(L"Proofer");
    const Texts lines = log.lines();
    // Searched for anywhere in the log, since lines about other papers may come between or after
    // these two.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        L"Calibration of \"Proofer\" (Test Press) started.\t0"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        L"Calibration of \"Proofer\": Commercial calibrated.\t0"),
              lines.end());
    EXPECT_TRUE(list.get_printing_enabled());
    const auto printer = stored();
    // The printer is fetched again after the calibration, so these values come from what the
    // program left behind.
    EXPECT_LT(printer->days_since_calibration(L"Commercial"), 1.0);
    EXPECT_EQ(printer->get_calibration_media_text(L"Commercial"), L"Commercial");
    EXPECT_EQ(printer->get_calibration_state(L"Commercial"), 1);
}

// A full calibration of the build's press leaves a baseline for every paper
// its description lists but Transparency, Design Gloss among them, so that a
// job that asks for calibrated output on any of them can print.
TEST_F(CalibrationTest, TheStandInCalibratesEveryPaperOfThePressDescription) {
    install(test_support::built_program_folder() / "Calibrate");
    std::filesystem::copy_file(test_support::built_program_folder() / "Strings.ENGLISH",
                               program / "Strings.ENGLISH");
    // Both descriptions are installed because the press model depends on the build; the one that
    // belongs to it is chosen further down.
    for (const char* name : {"DUD11x0.ppd", "RedoRudar12.ppd"})
        std::filesystem::copy_file(std::filesystem::path(VARONYX_PPD_DIR) / name,
                                   program / "Plugins" / name);
    const std::wstring device = press_model().name;
    // The program is started directly, without a dialog to receive its messages, and must still
    // finish its work within the minute.
    LaunchedProcess calibrator;
    ASSERT_TRUE(calibrator.start(
        {test_support::wide(program / "Calibrate"), device, L"Proofer", L"ENGLISH"}));
    ASSERT_TRUE(calibrator.wait_for_end(std::chrono::seconds(60)));

    const char* own = press_model().model_data_folder == std::wstring(L"Didav11x0Data")
                          ? "DUD11x0.ppd"
                          : "RedoRudar12.ppd";
    const PPDData ppd = read_ppd_file(test_support::wide(program / "Plugins" / own));
    // Guards the loop below, which would pass without checking anything if the description yielded
    // no media.
    ASSERT_GE(ppd.media_types.size(), 8u);
    const auto printer = stored();
    for (const PPDOption& media : ppd.media_types) {
        const std::wstring name = platform::from_utf8(media.name);
        SCOPED_TRACE(media.name);
        std::wstring path;
        // Transparency has no profile path at all, so the lookup must fail rather than name a file
        // that does not exist.
        if (name == L"Transparency") {
            EXPECT_FALSE(calibration_profile_path(name, path));
            continue;
        }
        // Fatal, because the next check uses the path that this call fills in.
        ASSERT_TRUE(calibration_profile_path(name, path));
        EXPECT_TRUE(std::filesystem::exists(platform::to_utf8(path)));
        EXPECT_EQ(printer->get_calibration_state(name), 1);
        EXPECT_LT(printer->days_since_calibration(name), 1.0);
        // A fresh profile must count as current under the interval the stored printer has for this
        // paper, besides being less than a day old.
        EXPECT_TRUE(printer->is_calibration_current(name));
    }
}

} // namespace
