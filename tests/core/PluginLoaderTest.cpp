// Our test plug-ins, built as ".hvp" libraries, loaded through the real
// loader from the "Plugins" folder of a temporary program folder.

#include "ScopedSystemLog.h"
#include "ScriptedMessageBox.h"

#include "Win/platform/WinMessageQueueDest.h"
#include "core/AppObjConstructor.h"
#include "core/DisplayMessage.h"
#include "core/PluginRegistry.h"
#include "core/SchedulerLink.h"
#include "core/contract/HvPluginContract.h"
#include "foundation/ArchiveValues.h"
#include "foundation/HvObject.h"
#include "foundation/MemArchive.h"
#include "foundation/MessageQueue.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/TextCatalogue.h"
#include "support/FileContents.h"
#include "support/ProgramFolder.h"
#include "support/plugins/TestPlugins.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <set>

namespace {

namespace fs = std::filesystem;
using test_support::install_test_plugin;
using test_support::wide;

// Ids of the catalogue texts from which the expected reports are built, so that the tests follow
// the catalogue's wording and hold no copy of it.
constexpr uint32_t text_missing_export = 0x70007;
constexpr uint32_t text_load_failed = 0x70008;
constexpr uint32_t text_cannot_load = 0x70009;
constexpr uint32_t text_report_line = 0x7000a;

class PluginLoaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(test_support::open_english_catalogue()); }

    fs::path plugins() const { return program / "Plugins"; }

    fs::path install(const std::string& plugin, const std::string& file_name = "") {
        return install_test_plugin(plugins(), plugin, file_name);
    }

    // True means that at least one library was loaded; it does not mean that errors is empty,
    // since one plug-in can fail while another loads.
    bool load(const std::wstring& language = L"ENGLISH") {
        return registry.load_folder(RIPAppObjConstructor::instance(), language, errors);
    }

    std::vector<HvRegistration> registrations_of(const char* type_name) const {
        // The list starts with a false entry on purpose. The sizes checked by the tests hold only
        // if find_type() replaces the contents and does not append to them.
        std::vector<HvRegistration> found{{0, "left over", nullptr}};
        registry.find_type(type_name, found);
        return found;
    }

    // The interpreter object of the every-type plug-in, which runs the
    // plug-in's commands on the calling thread; empty when it does not load.
    InterfacePtr<IHvPostScriptRIP> load_interpreter() {
        install("every_type");
        if (!load())
            return {};
        auto found = registrations_of(HvPostScriptRIPTypeName);
        // Anything but exactly one registration gives an empty pointer, which the callers catch
        // with an ASSERT before they use it.
        return found.size() == 1 ? create_plugin_object<IHvPostScriptRIP>(found[0])
                                 : InterfacePtr<IHvPostScriptRIP>();
    }

    // Runs one command of the plug-in on a thread of its own.
    static bool run_on_plugin_thread(IHvPostScriptRIP& interpreter, const std::string& command) {
        // The plug-in runs a command on the thread that calls Execute(), so the calls it makes
        // into the host come from this new thread. get() waits for the end, which keeps the
        // captured references valid and means that the effects can be checked on return.
        return std::async(std::launch::async,
                          [&] {
                              return interpreter.Execute(command.c_str(),
                                                         static_cast<int32_t>(command.size()));
                          })
            .get();
    }

    // Members are destroyed in reverse order, so the registry goes before the program folder that
    // holds its library files. Objects kept in a test's local variables go before both.
    test_support::ScopedProgramFolder program;
    PluginRegistry registry;
    std::vector<std::wstring> errors;
};

TEST_F(PluginLoaderTest, APluginRegistersCreatesAndUnloadsEveryType) {
    install("every_type");
    install("empty");
    test_support::write_file(plugins() / "readme.txt", "not a plug-in");
    ASSERT_TRUE(fs::exists(plugins() / "readme.txt"));

    // A language other than the usual one is passed, so that the file written by the plug-in shows
    // that this argument reached it.
    ASSERT_TRUE(load(L"French"));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(registry.library_count(), 2u);
    // Each library gets a data folder named after its base name plus "Data". The text file gets
    // none, because it is passed over by its extension.
    EXPECT_TRUE(fs::is_directory(plugins() / "every_typeData"));
    EXPECT_TRUE(fs::is_directory(plugins() / "emptyData"));
    EXPECT_FALSE(fs::exists(plugins() / "readmeData"));
    EXPECT_EQ(test_support::read_file(plugins() / "every_typeData" / "language.txt"), "French\r\n");

    auto interpreter = registrations_of(HvPostScriptRIPTypeName);
    ASSERT_EQ(interpreter.size(), 1u);
    EXPECT_TRUE(create_plugin_object<IHvPostScriptRIP>(interpreter[0]));
    EXPECT_FALSE(create_plugin_object<IHvPrinterType>(interpreter[0]))
        << "an object without the wanted interface is skipped";

    auto converters = registrations_of(HvFileToPSTypeName);
    ASSERT_EQ(converters.size(), 1u);
    auto converter = create_plugin_object<IHvFileToPSType>(converters[0]);
    ASSERT_TRUE(converter);
    EXPECT_STREQ(converter->GetName(), L"Fake Converter");
    MemArchive settings;
    const uint8_t header[] = "%FAKE-1.0";
    // The header is nine characters long; the array's tenth byte is the terminating null and is
    // not counted. The settings archive belongs to the host and is filled from the plug-in's side.
    EXPECT_EQ(converter->Identify(header, 9, L"/jobs/a.fake", settings), 2);
    MemArchive::Block block;
    uint32_t length = 0;
    // detach() hands out the block and its length, and a second archive made from them reads back
    // what was written to the first. The block is moved, so that archive owns it from then on.
    settings.detach(block, length);
    MemArchive written(std::move(block), length);
    int32_t kept = 0;
    written >> kept;
    EXPECT_EQ(kept, 9) << "the plug-in wrote through the server's archive";

    auto inputs = registrations_of(HvInputMethodTypeName);
    ASSERT_EQ(inputs.size(), 1u);
    auto input = create_plugin_object<IHvInputMethodType>(inputs[0]);
    ASSERT_TRUE(input);
    EXPECT_STREQ(input->GetName(), L"Fake Input");

    auto printers = registrations_of(HvPrinterTypeName);
    ASSERT_EQ(printers.size(), 1u);
    auto printer = create_plugin_object<IHvPrinterType>(printers[0]);
    ASSERT_TRUE(printer);
    // This interface copies the name into a buffer of the caller, whose size goes along, whereas
    // the converter and the input method return a pointer.
    wchar_t name[32];
    printer->GetName(name, 32);
    EXPECT_STREQ(name, L"FakePress");

    auto scanners = registrations_of(HvScannerTypeName);
    ASSERT_EQ(scanners.size(), 1u);
    EXPECT_TRUE(create_plugin_object<IHvScannerType>(scanners[0]));
    EXPECT_TRUE(registrations_of("filetopstype").empty()) << "type names keep their case";

    // Plug-in objects go before their code does.
    interpreter.clear();
    // These objects run code inside the library. A pointer let go only after unload_all() would
    // call into code that is no longer loaded. The objects created within the EXPECT lines above
    // are gone by the end of their statements.
    converter.release();
    input.release();
    printer.release();
    registry.unload_all();
    // Unloading clears the registrations along with the libraries, so that no later lookup can
    // find a factory whose code has gone.
    EXPECT_EQ(registry.library_count(), 0u);
    EXPECT_TRUE(registrations_of(HvFileToPSTypeName).empty());
    EXPECT_EQ(test_support::read_file(plugins() / "every_typeData" / "unloaded.txt"),
              "unloaded\r\n")
        << "the host serves the plug-in until after HvUnload";
}

TEST_F(PluginLoaderTest, APluginAsksForInterfacesByItsOwnCopiesOfTheNames) {
    install("own_names");
    ASSERT_TRUE(load());
    const auto found = registrations_of("OwnNames");
    ASSERT_EQ(found.size(), 2u) << "one registration per Register call";
    // IHvRegister, IHvMemory, IHvFileSystem and IHvSysServices answered by
    // their text; "IHvUnknown" and a name the host lacks did not.
    EXPECT_EQ(found[0].value, 63);
    EXPECT_EQ(found[1].value, 63);
    // Both registrations come from one library and therefore share an owner, yet each can create
    // an object by itself.
    EXPECT_EQ(found[0].owner, found[1].owner);
    for (HvRegistration registration : found)
        EXPECT_TRUE(create_plugin_object<IHvUnknown>(registration));
}

TEST_F(PluginLoaderTest, AFailedLoadIsReportedAndLeavesNoRegistrationBehind) {
    struct Case {
        const char* plugin;
        const char* file_name;
        std::wstring reason;
    };
    // The reasons come from two sources: the first is the plug-in's own text, the other two are
    // catalogue texts for a load that throws and for a library that lacks an export.
    const Case cases[] = {
        {"failing_load", "failing_load.hvp", L"The press licence is missing."},
        {"throwing_load", "throwing_load.hvp", get_text(text_load_failed)},
        {"no_unload", "no_unload.hvp", get_text(text_missing_export)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plugin);
        // load_folder() takes no path, so each case needs a program folder of its own to be the
        // one in use. With a single plug-in in it, exactly one report line can be expected.
        test_support::ScopedProgramFolder own_program;
        install_test_plugin(own_program / "Plugins", c.plugin, c.file_name);
        PluginRegistry own_registry;
        std::vector<std::wstring> report;
        EXPECT_FALSE(
            own_registry.load_folder(RIPAppObjConstructor::instance(), L"ENGLISH", report));
        // The plug-in names are plain ASCII, so widening them character by character gives the
        // right text.
        const std::wstring base(c.plugin, c.plugin + std::strlen(c.plugin));
        ASSERT_EQ(report.size(), 1u);
        EXPECT_EQ(report[0], format_text2(text_report_line, base, c.reason));
        // A failed library leaves neither a registration nor a count. Its data folder is made all
        // the same and stays.
        EXPECT_TRUE(own_registry.get_registrations().empty());
        EXPECT_EQ(own_registry.library_count(), 0u);
        EXPECT_TRUE(fs::is_directory(own_program / "Plugins" / (std::string(c.plugin) + "Data")));
    }
}

TEST_F(PluginLoaderTest, AFileThatIsNoLibraryIsReportedWithItsPathAndError) {
    install("empty");
    test_support::write_file(plugins() / "junk.hvp", "this is text, not a library");
    ASSERT_TRUE(load()) << "the other plug-in still loads";
    const std::wstring path = wide(plugins() / "junk.hvp");
    ASSERT_EQ(errors.size(), 1u);
    // The text is built in two steps: the path and the error number 193 fill the reason, which
    // then follows the base name "junk" in the report line.
    EXPECT_EQ(errors[0], format_text2(text_report_line, L"junk",
                                      format_text2(text_cannot_load, path, L"193")));
    EXPECT_TRUE(fs::is_directory(plugins() / "junkData"));
}

// Only the last dot counts, so "x.y.hvp" has the base name "x.y" and the folder "x.yData". The
// second file shows that the extension is matched in either case.
TEST_F(PluginLoaderTest, TheBaseNameEndsAtTheLastDot) {
    install("empty", "x.y.hvp");
    install("empty", "upper.HVP");
    ASSERT_TRUE(load());
    EXPECT_TRUE(fs::is_directory(plugins() / "x.yData"));
    EXPECT_TRUE(fs::is_directory(plugins() / "upperData"));
    EXPECT_EQ(registry.library_count(), 2u);
}

// The file has the right extension and holds a plug-in that loads under other names, so only the
// leading dot can keep it out. Passing it over is not an error.
TEST_F(PluginLoaderTest, HiddenFilesAreNotLoaded) {
    install("empty", ".hidden.hvp");
    EXPECT_FALSE(load());
    EXPECT_TRUE(errors.empty());
}

// A missing folder and a folder without plug-ins both give false. The empty error list is what
// tells them from a failed load.
TEST_F(PluginLoaderTest, WithoutAnyPluginFileNothingLoadsAndNothingIsReported) {
    EXPECT_FALSE(load()) << "no Plugins folder";
    fs::create_directory(plugins());
    test_support::write_file(plugins() / "notes.txt");
    EXPECT_FALSE(load()) << "no plug-in file in it";
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(fs::exists(plugins() / "notesData"));
}

// Two copies of one plug-in under different file names count as two libraries, each with an owner
// of its own, although they register the same types.
TEST_F(PluginLoaderTest, RegistrationsOfTwoLibrariesFollowTheLoadOrder) {
    install("every_type", "first.hvp");
    install("every_type", "second.hvp");
    ASSERT_TRUE(load());
    const auto converters = registrations_of(HvFileToPSTypeName);
    ASSERT_EQ(converters.size(), 2u);
    ASSERT_NE(converters[0].owner, converters[1].owner);
    std::vector<HvRegistration> in_table;
    // One entry is kept for each unbroken run of an owner. The order A A B B gives two entries,
    // while A B A would give three and fail the size check.
    for (const HvRegistration& r : registry.get_registrations())
        if (r.owner == converters[0].owner || r.owner == converters[1].owner)
            if (in_table.empty() || in_table.back().owner != r.owner)
                in_table.push_back(r);
    ASSERT_EQ(in_table.size(), 2u) << "each library's registrations stand together";
    EXPECT_EQ(in_table[0].owner, converters[0].owner);
}

// The first number after "ask" is not the default; the second is, and the box answers 2 where the
// default is 3. A 2 in the answer file therefore comes from the box.
TEST_F(PluginLoaderTest, APluginThreadGetsTheAnswerOfTheUserInterfacesBox) {
    const auto interpreter = load_interpreter();
    ASSERT_TRUE(interpreter);

    test_support::ScriptedMessageBox box(test_support::ScriptedMessageBox::Action::answer, 2);
    InterfacePtr<HvObject<WinMessageQueueDest>> dest(new HvObject<WinMessageQueueDest>(), false);
    dest->set_target(box.window(), platform::WM_USER + 1);
    record_user_interface(InterfacePtr<IMessageDest>(dest.get()), box.thread_id(), nullptr);

    const bool done = run_on_plugin_thread(*interpreter.get(), "ask 2 3 10 Use the manual feed?");
    // This fixture has no TearDown that forgets the user interface, so it is done here, before a
    // failing ASSERT could leave the record behind for other tests.
    forget_user_interface();

    EXPECT_TRUE(done);
    EXPECT_EQ(test_support::read_file(plugins() / "every_typeData" / "answer.txt"), "2\r\n");
    const auto requests = box.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text, L"Use the manual feed?");
    EXPECT_EQ(requests[0].default_answer, 3);
}

TEST_F(PluginLoaderTest, APluginLogsAndNotesJobsFromItsOwnThread) {
    const auto interpreter = load_interpreter();
    ASSERT_TRUE(interpreter);
    // The log is opened after the plug-in has loaded, so that only lines from the two commands can
    // be in it.
    ScopedSystemLog log;
    InterfacePtr<HvObject<MessageQueue>> queue(new HvObject<MessageQueue>(20), false);
    // A queue takes the scheduler's place, so the test can pick up what the plug-in's error call
    // posts. "error 12 Toner empty" becomes a message with job id 12 and the text "Toner empty".
    set_scheduler_queue(InterfacePtr<IMessageDest>(queue.get()));

    EXPECT_TRUE(run_on_plugin_thread(*interpreter.get(), "log Paper jam in tray 1"));
    EXPECT_TRUE(run_on_plugin_thread(*interpreter.get(), "error 12 Toner empty"));
    // Both commands have finished by now, so the message is already in the queue. The scheduler
    // link is cut before the checks, so that a failing one cannot leave this queue in use.
    set_scheduler_queue(nullptr);

    EXPECT_EQ(log.lines(), std::vector<std::wstring>{L"Paper jam in tray 1\t1"});
    std::unique_ptr<Message> note(queue->get());
    // note owns the message and error only points into it. The cast gives null for another message
    // type or an empty note, which the ASSERT catches.
    auto* error = dynamic_cast<AddJobErrorMessage*>(note.get());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->get_text(), L"Toner empty");
    EXPECT_EQ(error->get_job_id(), 12);
}

} // namespace
