/*
 * Drives InputList through its list file in the fixture's program folder, with two fake plug-in
 * types in place of real ones. Both types write the calls they get into one shared script, which
 * also holds the answers they give, so a test can set an answer and then compare the whole
 * sequence of calls. A typical test loads the list, adds input methods, then destroys the list and
 * reads the same file into a new one, so what it checks has passed through the file. Expected
 * error lines are matched against the captured system log, and message boxes against a scripted
 * user interface.
 */
#include "jobinput/InputList.h"

#include "core/HalvionPrefs.h"
#include "core/PrefsFixture.h"
#include "core/ScopedSystemLog.h"
#include "jobinput/FakeInputMethods.h"
#include "jobinput/InputMethodType.h"
#include "jobs/JobSettings.h"
#include "jobs/PrinterTypeStub.h"
#include "support/FakePrinterList.h"
#include "support/FileContents.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using test_support::wide;

// A printer without behaviour: the tests only compare its address, to see which instance a plug-in
// was handed.
class FakePrinter : public IHvPrinter {
public:
    // Answers with this object for the unknown interface and for its own interface name, and with
    // null for another name.
    void* find_interface(const char* const& name) {
        return is_unknown_interface(name) || names_interface(name, interface_name) ? this : nullptr;
    }
    void GetName(wchar_t*, int32_t) override {}
    void GetTypeName(wchar_t*, int32_t) override {}
    void GetModelName(wchar_t*, int32_t) override {}
    int32_t GetFeature(int32_t) override { return 0; }
    void SaveSettings(IHvArchive&) override {}
    void LoadSettings(IHvArchive&) override {}
    bool IsConfigured() override { return true; }
    int32_t IsBusy() override { return 0; }
    int32_t GetStatus(wchar_t*, int32_t) override { return 0; }
    int32_t GetJobStatus(int32_t, int32_t*) override { return 0; }
    int32_t StopJob(int32_t, int32_t*) override { return 3; }
    void Reserved2() override {}
    void Reset() override {}
    void Stop(int32_t) override {}
    void SetTimeout(int32_t) override {}

protected:
    ~FakePrinter() = default;
};

// Printers with plug-in instances, and "Test Press" as the loaded printer type.
class PressRoom : public FakePrinterList, public IPrinterTypeRegistry {
public:
    // The registry is a plain pointer to this object, so the destructor clears it; otherwise later
    // lookups would reach a destroyed room. It is set to null, not back to an earlier registry.
    PressRoom() { set_printer_type_registry(this); }
    ~PressRoom() { set_printer_type_registry(nullptr); }
    // Only "Test Press" counts as loaded. A printer of another type can still be added to the
    // room, but its type is not found here.
    IPrinterTypeAccess* find_printer_type(const std::wstring& name) override {
        return name == press.get_device_name() ? &press : nullptr;
    }
    void list_printer_type_names(std::vector<std::wstring>& names) override {
        names.push_back(press.get_device_name());
    }
    // Looks the id up with find, because operator[] would insert an empty entry for an unknown id.
    // An unknown id gives an empty pointer.
    InterfacePtr<IHvPrinter> get_printer_instance(int32_t id) override {
        const auto found = instances.find(id);
        return found != instances.end() ? found->second : InterfacePtr<IHvPrinter>();
    }
    // Enters the printer under the same id in the printer list and in instances, so that an id
    // found by type name in the one leads to its instance in the other.
    void add_printer(int32_t id, const std::wstring& type_name) {
        add(id, {L"Printer " + std::to_wstring(id), L"", type_name});
        instances[id] = InterfacePtr<IHvPrinter>(new HvObject<FakePrinter>(), false);
    }

    job_test::PrinterTypeStub press;
    std::map<int32_t, InterfacePtr<IHvPrinter>> instances;
};

class InputListTest : public test_support::PrefsFixture {
protected:
    // "Hot" is registered with the pair {3, 1}, which a later test reads back through
    // has_feature(3). The last argument is the text an input method of the type answers as its
    // description, and it also ends the script's entries, as in "Start /hot".
    InputListTest() {
        prefs.initialize(nullptr);
        hot_folder = register_fake_type(L"Hot", {{3, 1}}, script, L"/hot");
        spooler = register_fake_type(L"Spool", {{4, 1}, {1, 1}}, script, L"/spool");
    }
    // The list goes first because its input methods were made by the types. Left to the member
    // destructors, it would be destroyed only after this body, when the types are already
    // unloaded.
    ~InputListTest() override {
        list.reset();
        unload_input_method_types();
    }

    std::wstring list_path() const { return wide(program / "ilist.dat"); }
    // The load of a first start: no list file yet.
    void load_without_file() {
        list->load(list_path());
        log.expect_new_list_file(list_path());
    }
    // An input method of type, named name, added to the list.
    InputMethod* add(InputMethodType* type, const std::wstring& name) {
        // The name is set before the method joins the list, so the record written by
        // add_input_method already has it. The list owns the method from then on; the returned
        // pointer is its own object, not a copy, and is valid only until the list is reset.
        InputMethod* method = type->create_input_method();
        method->set_name(name);
        list->add_input_method(method);
        return method;
    }
    std::unique_ptr<InputList> reloaded() {
        // The old list is destroyed before the file is read again, so pointers from add() are dead
        // after this call. The member list stays empty until the caller assigns the result to it.
        list.reset();
        auto again = std::make_unique<InputList>();
        again->load(list_path());
        return again;
    }
    // The list file after its byte-order word: the running switch and the count.
    std::pair<bool, int32_t> stored_head() const {
        // Bytes 0 to 3 are the byte-order word, byte 4 is the switch and bytes 5 to 8 are the
        // count, hence the least size of 9. The count is copied with memcpy because offset 5 is
        // not aligned for an int32_t. A running list with one input method gives {true, 1}.
        const std::string bytes = test_support::read_file(program / "ilist.dat");
        EXPECT_GE(bytes.size(), 9u);
        int32_t count = 0;
        std::memcpy(&count, bytes.data() + 5, 4);
        return {bytes[4] != 0, count};
    }
    std::vector<std::wstring> names(InputList& l) {
        std::vector<std::wstring> out;
        // InputList::get hands out an object that the caller must free. The temporary unique_ptr
        // lives until the end of the statement, so the name is copied into out before its object
        // goes.
        for (const int32_t id : l.get_order())
            out.push_back(std::unique_ptr<InputMethod>(l.get(id))->get_name());
        return out;
    }

    HalvionPrefs prefs;
    ScopedSystemLog log;
    // Shared by both types, so calls holds the calls to "/hot" and "/spool" methods in the one
    // order they were made.
    std::shared_ptr<FakeInputScript> script = std::make_shared<FakeInputScript>();
    InputMethodType* hot_folder = nullptr;
    InputMethodType* spooler = nullptr;
    // Made here but not loaded: each test decides what stands in the file's place before it calls
    // load.
    std::unique_ptr<InputList> list = std::make_unique<InputList>();
};

TEST_F(InputListTest, FirstStartWithoutFileIsEmptyAndOff) {
    load_without_file();
    EXPECT_FALSE(list->is_running());
    EXPECT_TRUE(list->get_order().empty());
    EXPECT_EQ(stored_head(), std::make_pair(false, 0)) << "the empty list's file, made at once";

    // With the switch already on, adding a method also starts it, which is why "Start /hot"
    // follows "SetName Proofs" without a further call. The file is rewritten by the add itself;
    // nothing here calls save.
    list->set_running(true);
    add(hot_folder, L"Proofs");
    EXPECT_EQ(stored_head(), std::make_pair(true, 1));
    EXPECT_EQ(script->calls, (std::vector<std::wstring>{L"SetName Proofs", L"Start /hot"}));
}

// The spooling switch reaches the file when it changes, not only with the
// next change of the list: a server killed after it comes back with it.
TEST_F(InputListTest, SpoolingSwitchIsSavedWhenItChanges) {
    load_without_file();
    add(hot_folder, L"Proofs");
    // Each value differs from the state before it, beginning with the off state of a first start,
    // so each pass is a real change. From the second pass on, the switch is set on a list that was
    // itself read from the file.
    for (const bool on : {true, false, true}) {
        SCOPED_TRACE(on ? "resumed" : "paused");
        list->set_running(on);
        list = reloaded();
        EXPECT_EQ(list->is_running(), on);
    }
}

// Only a list file that is not there yet is a quiet first start: one that
// cannot be read is an error line and leaves the list off, and what stands
// in the file's place is left alone.
TEST_F(InputListTest, AListFileThatCannotBeReadIsStillAnError) {
    // A directory under the file's name exists but cannot be read as a file, which sets this case
    // apart from a missing file.
    std::filesystem::create_directories(program / "ilist.dat");
    list->load(list_path());
    EXPECT_FALSE(list->is_running());
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    // A log line ends with a tab and a number, and 1 marks an error.
    EXPECT_TRUE(lines[0].ends_with(L"\t1"));
    EXPECT_NE(lines[0].find(list_path()), std::wstring::npos) << platform::to_utf8(lines[0]);
    EXPECT_TRUE(std::filesystem::is_directory(program / "ilist.dat"));
}

// A save that fails keeps the previous file and says so once per run of
// failures, as the other lists do.
TEST_F(InputListTest, AFailedSaveIsToldOncePerRunOfFailures) {
    load_without_file();
    const std::string saved = test_support::read_file(program / "ilist.dat");
    const std::wstring told = L"The input list could not be saved to \"" + list_path() + L"\": ";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // A directory in the place of the temporary file makes the save fail. It has a child so
        // that a plain remove cannot clear it out of the way.
        std::filesystem::create_directories(program / "ilist.dat.tmp" / "a file");
        add(hot_folder, L"Proofs " + std::to_wstring(2 * round));
        add(hot_folder, L"Proofs " + std::to_wstring(2 * round + 1));
        const auto lines = log.lines();
        // The captured log keeps the lines of earlier rounds, so the total is 1 after the first
        // round and 2 after the second, although four saves failed.
        const auto failures =
            std::count_if(lines.begin(), lines.end(), [&](const std::wstring& line) {
                return line.starts_with(told) && line.ends_with(L"\t1");
            });
        EXPECT_EQ(failures, round + 1) << "one line for both saves";
        // Checked only in the first round: the successful save that ends it replaces the file.
        if (round == 0) {
            EXPECT_EQ(test_support::read_file(program / "ilist.dat"), saved)
                << "the previous file stays";
        }
        std::filesystem::remove_all(program / "ilist.dat.tmp");
        // A save that succeeds ends the run of failures, so the next failure is reported again.
        list->save();
    }
    // Two rounds of two adds give 4: a failed save does not take the new input method out of the
    // list, and the next good save writes it.
    EXPECT_EQ(stored_head(), std::make_pair(false, 4));
}

TEST_F(InputListTest, RecordOfAMissingTypeIsSkippedWholeOnReload) {
    load_without_file();
    list->set_running(true);
    InputMethod* first = add(hot_folder, L"First");
    add(spooler, L"Gone");
    InputMethod* third = add(hot_folder, L"Third");
    // Settings are read as a copy and must be set back. The changed value is on the record behind
    // the one that will be dropped, so reading 7 copies later shows that the reader passed over
    // exactly the whole "Gone" record.
    JobSettings settings = third->get_job_settings();
    settings.copies = 7;
    third->set_job_settings(settings);
    list->save();
    // The ids are taken now because both pointers die with the list in reloaded().
    const int32_t first_id = first->get_id(), third_id = third->get_id();
    EXPECT_EQ(stored_head(), std::make_pair(true, 3));

    // Without its type the record of "Gone" can no longer be made into an input method. The member
    // spooler dangles from here on and must not be used in this test.
    delete find_input_method_type(L"Spool");
    const std::string stored = test_support::read_file(program / "ilist.dat");
    list = reloaded();
    // The dropped record is kept with the whole file until its plug-in is back.
    log.expect_error_line(format_text2(0x70021, list_path(), wide(program / "ilist damaged.dat")));
    EXPECT_EQ(test_support::read_file(program / "ilist damaged.dat"), stored);

    EXPECT_TRUE(list->is_running());
    EXPECT_EQ(list->get_order(), (std::vector<int32_t>{first_id, third_id}));
    EXPECT_EQ(names(*list), (std::vector<std::wstring>{L"First", L"Third"}));
    std::unique_ptr<InputMethod> copy(list->get(third_id));
    EXPECT_EQ(copy->get_job_settings().copies, 7);
    EXPECT_EQ(copy->get_description(), L"/hot");
    // Loading restores the running switch of the list but does not start the input methods.
    EXPECT_FALSE(copy->is_running());
    EXPECT_EQ(list->largest_id(), third_id);
}

// The records follow the count one after another: a count damaged short
// (or to zero, or below it) still finds every record, and the file is kept
// as it was beside the list. A record stores no length of its own, so a
// record damaged inside cannot be stepped over (the test below).
TEST_F(InputListTest, ADamagedCountLosesNoRecord) {
    load_without_file();
    add(hot_folder, L"First");
    add(hot_folder, L"Second");
    add(hot_folder, L"Third");
    list->save();
    const std::string good = test_support::read_file(program / "ilist.dat");
    // The true count is 3, so these values are too small, zero and negative. Each is written at
    // offset 5, where stored_head() reads it.
    for (const int32_t count : {1, 0, -1}) {
        SCOPED_TRACE(count);
        std::string bytes = good;
        std::memcpy(bytes.data() + 5, &count, 4);
        test_support::write_file(program / "ilist.dat", bytes);
        // Removed in each round, so that the copy compared below can only come from this round's
        // load.
        std::filesystem::remove(program / "ilist damaged.dat");
        list = reloaded();
        EXPECT_EQ(names(*list), (std::vector<std::wstring>{L"First", L"Second", L"Third"}));
        log.expect_error_line(
            format_text2(0x70021, list_path(), wide(program / "ilist damaged.dat")));
        EXPECT_EQ(test_support::read_file(program / "ilist damaged.dat"), bytes);
    }
}

// A record whose plug-in settings block is empty (its length damaged to 0)
// cannot make the plug-in's instance: the input method is dropped, the file
// kept beside the list, and nothing is read from a block that is not there.
TEST_F(InputListTest, AnEmptyPluginSettingsBlockDropsTheInputMethod) {
    load_without_file();
    add(hot_folder, L"Blank");
    std::string bytes = test_support::read_file(program / "ilist.dat");
    // The last record ends with the block's length and the block itself.
    size_t at = bytes.size() - 4;
    while (at > 0) {
        int32_t length = 0;
        std::memcpy(&length, bytes.data() + at, 4);
        if (length > 0 && size_t(length) == bytes.size() - at - 4)
            break;
        --at;
    }
    ASSERT_GT(at, 0u) << "the settings block is found";
    // Cuts off the length and the block, then writes four zero bytes as the new length, so the
    // file ends right after a length of 0.
    bytes.resize(at);
    bytes += std::string(4, '\0');
    test_support::write_file(program / "ilist.dat", bytes);

    list = reloaded();
    EXPECT_TRUE(list->get_order().empty());
    log.expect_error_line(format_text2(0x70021, list_path(), wide(program / "ilist damaged.dat")));
    EXPECT_EQ(test_support::read_file(program / "ilist damaged.dat"), bytes);
}

TEST_F(InputListTest, RefusedStartIsLoggedShownAndSavedDisabled) {
    ScriptedInputUi ui;
    load_without_file();
    add(hot_folder, L"Proofs");
    // An answer other than 0 refuses the start. It can be set after the add because the list is
    // still off and nothing has been started.
    script->start_answer = 5;

    list->set_running(true);
    list->save();

    const auto lines = log.lines();
    EXPECT_EQ(lines.back(), L"Hot Folder Hot failed to start.\t1");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, L"Input Method Start Error");
    EXPECT_EQ(ui.boxes[0].text, L"Hot Folder Hot failed to start.");
    // The enabled flag is read from the reloaded list, so it must have reached the file and not
    // only the object in memory.
    list = reloaded();
    const int32_t id = list->get_order().at(0);
    EXPECT_FALSE(std::unique_ptr<InputMethod>(list->get(id))->is_enabled());
}

TEST_F(InputListTest, CheckedOutInputMethodIsPassedOver) {
    load_without_file();
    InputMethod* held = add(hot_folder, L"Held");
    add(spooler, L"Free");
    // Drops the two SetName entries, so that the comparison below sees only what the list itself
    // calls.
    script->calls.clear();
    InputMethod* copy = list->checkout(held->get_id());

    list->set_running(true);
    list->stop_all();
    list->release_all();

    // The entries of "/spool" show that all three calls did their work; the absence of "/hot"
    // shows that the held input method was left out of each.
    EXPECT_EQ(script->calls,
              (std::vector<std::wstring>{L"Start /spool", L"Stop /spool", L"Close /spool"}));
    list->undo_checkout(copy->get_id(), copy);
}

TEST_F(InputListTest, SpoolerNamesAreChecked) {
    ScriptedInputUi ui;
    load_without_file();
    // The name that the last case, "SPOOL1", collides with, although the letters differ in case.
    add(spooler, L"Spool1");
    struct Case {
        const wchar_t* name;
        int32_t answer; // to a Yes/No box
        bool accepted;
        std::wstring box; // the one box shown, if any
        std::wstring caption;
    };
    // "  Proof 2  " passes without a box. A name of 13 characters and one with a hyphen raise the
    // same question, and the answer decides. "a:b" is refused although the answer is Yes, so its
    // box is no question.
    const Case cases[] = {
        {L"  Proof 2  ", box_no, true, L"", L""},
        {L"ThirteenChars", box_no, false, get_text(949), get_text(950)},
        {L"ThirteenChars", box_yes, true, get_text(949), get_text(950)},
        {L"with-hyphen", box_no, false, get_text(949), get_text(950)},
        {L"   ", box_no, false, get_text(951), get_text(952)},
        {L"a:b", box_yes, false, get_text(947), get_text(948)},
        {L"SPOOL1", box_no, false, format_text1(946, L"SPOOL1"), L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.name));
        // Boxes of the previous case are dropped, so that a size of 1 below counts this case
        // alone.
        ui.boxes.clear();
        ui.yes_no_answer = c.answer;
        EXPECT_EQ(validate_input_name(0, c.name), c.accepted);
        if (c.box.empty()) {
            EXPECT_TRUE(ui.boxes.empty());
            continue;
        }
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, c.box);
        EXPECT_EQ(ui.boxes[0].caption, c.caption);
    }
}

TEST_F(InputListTest, HotFoldersAreChecked) {
    ScriptedInputUi ui;
    std::filesystem::create_directory(program / "empty");
    std::filesystem::create_directory(program / "full");
    std::ofstream(program / "full" / "job.ps") << "%!";

    EXPECT_TRUE(validate_input_folder(0, wide(program / "empty").c_str()));
    EXPECT_TRUE(ui.boxes.empty());

    ui.yes_no_answer = box_no;
    EXPECT_FALSE(validate_input_folder(0, wide(program / "full").c_str()));
    ui.yes_no_answer = box_yes;
    EXPECT_TRUE(validate_input_folder(0, wide(program / "full").c_str()));
    // One box for each of the two checks of the full folder; the empty folder asked nothing.
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, get_text(202));
    EXPECT_TRUE(ui.boxes[0].yes_no);

    // The answer is still set to Yes here, yet the folder is refused: this box offers no choice.
    EXPECT_FALSE(validate_input_folder(0, (program.wide() + L"/Plugins").c_str()));
    EXPECT_EQ(ui.boxes.back().text, get_text(203));
    EXPECT_FALSE(ui.boxes.back().yes_no);
    // No start-up ran, so the core has no input list to hold the folders of
    // other hot folders; each check that gets that far says so.
    for (int check = 0; check < 3; ++check)
        log.expect_error_line(L"Initializer Error: \"Input List\" pointer is NULL.");
}

TEST_F(InputListTest, FirstTypeOfANameIsKept) {
    auto other = std::make_shared<FakeInputScript>();
    // The second "Hot" has no features, so has_feature(3) still being true below shows that the
    // first registration is the one in use.
    EXPECT_EQ(register_fake_type(L"Hot", {}, other), nullptr);
    EXPECT_EQ(find_input_method_type(L"Hot"), hot_folder);
    EXPECT_TRUE(hot_folder->has_feature(3));
    EXPECT_EQ(get_input_method_type_names(), (std::vector<std::wstring>{L"Hot", L"Spool"}));
}

TEST_F(InputListTest, PluginSettingsDialogGetsTheCheckOfItsKind) {
    // This input method never joins a list, so the test owns it and deletes it.
    InputMethod* folder = hot_folder->create_input_method();
    EXPECT_TRUE(folder->show_plugin_settings()) << "no settings dialog of its own";
    EXPECT_EQ(script->last_check, nullptr);
    delete folder;

    InputMethod* spool = spooler->create_input_method();
    // Set to false because a type without a dialog answers true; only a false result shows that
    // the dialog's own answer came back.
    script->settings_dialog_answer = false;
    EXPECT_FALSE(spool->show_plugin_settings());
    EXPECT_EQ(script->last_check, &validate_input_name);
    delete spool;
}

TEST_F(InputListTest, TheServicesReachAnInputMethodById) {
    load_without_file();
    InputMethod* method = add(spooler, L"Spool");
    JobSettings settings = method->get_job_settings();
    settings.input_slot = L"Tray2";
    method->set_job_settings(settings);
    script->calls.clear();

    list->job_stopped(method->get_id(), 81);
    // The only input method has the id before this one, so job 82 belongs to nobody and must leave
    // no entry in the script.
    list->job_stopped(method->get_id() + 1, 82);
    EXPECT_EQ(script->calls, std::vector<std::wstring>{L"JobStopped 81"});
    std::wstring slot;
    EXPECT_TRUE(list->get_input_slot(method->get_id(), slot));
    EXPECT_EQ(slot, L"Tray2");
    EXPECT_FALSE(list->get_input_slot(method->get_id() + 1, slot));
}

TEST_F(InputListTest, ThePluginGetsTheLastPrinterOfTheSettingsType) {
    PressRoom room;
    // Printers 1 and 3 share the type and printer 2 stands between them with another, so the
    // expected instance, 3, is neither the first match nor simply the neighbour of one.
    room.add_printer(1, L"Test Press");
    room.add_printer(2, L"Other Press");
    room.add_printer(3, L"Test Press");
    load_without_file();
    InputMethod* method = add(hot_folder, L"Proofs");
    JobSettings settings = method->get_job_settings();
    settings.printer_type_name = L"Test Press";

    method->set_job_settings(settings);
    EXPECT_EQ(script->last_printer, room.instances[3].get()) << "a new printer type is handed over";
    list->save();
    // Cleared so that the pointer checked after the reload can only have been set while the input
    // method was made from the file.
    script->last_printer = nullptr;
    list = reloaded();
    EXPECT_EQ(script->last_printer, room.instances[3].get())
        << "and given again when the input is made";
}

} // namespace
