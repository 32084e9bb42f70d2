/*
 * Supplies a CoreParts whose functions and objects write their calls into one shared vector, so
 * that a test can compare the order of start-up and shut-down. The constructor installs the
 * functions, start-up then calls them to make lists, a job log and a scheduler, and those objects
 * record their own calls through a reference to the same RecordingParts. Destructors record too,
 * so the RecordingParts must outlive every object made from it. Results and failures come from its
 * public settings, read when a function is called.
 */
#include "core/RecordingParts.h"

#include "core/contract/IHvPostScriptRIP.h"

namespace test_support {
namespace {

// One body for several list interfaces: Face picks the interface and the name becomes the prefix
// of each entry, such as "job_list.save". The largest id is copied on construction, so a test must
// set it before the list is made.
template <class Face>
class RecordingList : public Face {
public:
    RecordingList(RecordingParts& r, std::string name, int32_t largest)
        : r_(r), name_(std::move(name)), largest_(largest) {}
    // Runs after the destructor of a derived list, so for the input list the delete hook comes
    // before the ".delete" entry.
    ~RecordingList() override { r_.calls.push_back(name_ + ".delete"); }
    void load(const std::wstring&) override { r_.calls.push_back(name_ + ".load"); }
    void add_listener(IMessageDest*) override {
        r_.calls.push_back(name_ + ".add_listener");
        ++r_.listeners;
    }
    void remove_listeners() override {
        r_.calls.push_back(name_ + ".remove_listeners");
        // Takes off one per call, however many were added, so the count balances if each add is
        // paired with one removal.
        --r_.listeners;
    }
    void save() override { r_.calls.push_back(name_ + ".save"); }
    void clear() override { r_.calls.push_back(name_ + ".clear"); }
    int32_t largest_id() override { return largest_; }

protected:
    RecordingParts& r_;
    std::string name_;
    int32_t largest_;
};

class RecordingPrinterList : public RecordingList<ICorePrinterList> {
public:
    using RecordingList::RecordingList;
    void reset_printers() override { r_.calls.push_back(name_ + ".reset_printers"); }
    std::vector<int32_t> get_printer_ids() override { return {}; }
    bool get_printer_names(int32_t, PrinterNames&) override { return false; }
};

class RecordingInputList : public RecordingList<ICoreInputList> {
public:
    using RecordingList::RecordingList;
    ~RecordingInputList() override {
        // Calling an empty std::function throws, and an exception leaving a destructor ends the
        // program, hence the test.
        if (r_.on_input_list_delete)
            r_.on_input_list_delete();
    }
    void release_all() override { r_.calls.push_back(name_ + ".release_all"); }
    std::vector<std::wstring> folders_with_feature(int32_t) override { return {}; }
    void clear() override {
        // The base call records first, so the hook already finds "input_list.clear" in calls.
        RecordingList::clear();
        if (r_.on_input_list_clear)
            r_.on_input_list_clear();
    }
    void job_stopped(int32_t, int32_t job_id) override {
        if (r_.on_job_stopped)
            r_.on_job_stopped(job_id);
        // The list's own memory is touched after the notice, as a real list's is.
        last_stopped_ = job_id;
    }

private:
    // Nothing reads this. It gives job_stopped a write to the list after the hook returns, which
    // would land in freed memory if the list were deleted meanwhile.
    int32_t last_stopped_ = 0;
};

class RecordingJobLog : public ICoreJobLog {
public:
    explicit RecordingJobLog(RecordingParts& r) : r_(r) {}
    ~RecordingJobLog() override { r_.calls.push_back("job_log.delete"); }
    void load(const std::wstring&) override { r_.calls.push_back("job_log.load"); }
    void add_message_dest(IMessageDest*) override {
        r_.calls.push_back("job_log.add_message_dest");
        ++r_.listeners;
    }
    void save() override { r_.calls.push_back("job_log.save"); }
    void clear_jobs() override { r_.calls.push_back("job_log.clear_jobs"); }

private:
    RecordingParts& r_;
};

// A scheduler without a thread: start sets the id and reports success, and run does nothing. stop
// gives whatever scheduler_stops holds at that moment, so a test can change the answer after
// start-up.
class RecordingScheduler : public ICoreScheduler {
public:
    explicit RecordingScheduler(RecordingParts& r) : r_(r) {}
    void create_queue(InterfacePtr<IMessageDest> destination) override {
        r_.calls.push_back("scheduler.create_queue");
        // Keeps a reference to the destination until the scheduler itself is destroyed.
        destination_ = std::move(destination);
    }
    Thread::StartResult start() override {
        r_.calls.push_back("scheduler.start");
        // Set before start returns, so a caller can use get_id straight away.
        set_id(scheduler_id);
        return {42, true};
    }
    bool stop() override {
        r_.calls.push_back("scheduler.stop");
        return r_.scheduler_stops;
    }
    uint32_t get_id() override { return id_; }
    void set_id(uint32_t id) override { id_ = id; }
    void run() override {}
    void* find_interface(const char* const& name) {
        // The result is a void pointer, so the cast fixes which base it points to. Other interface
        // names get null.
        return is_unknown_interface(name) ? static_cast<IRunnable*>(this) : nullptr;
    }

protected:
    // Protected, so code outside can't delete a RecordingScheduler directly; the HvObject built
    // around it does. The entry shows when the object really went, apart from "scheduler.stop".
    ~RecordingScheduler() { r_.calls.push_back("scheduler.destroyed"); }

private:
    RecordingParts& r_;
    InterfacePtr<IMessageDest> destination_;
    uint32_t id_ = 0;
};

// Any non-null pointer serves as a type start-up only keeps.
RIPType* fake_type(int n) {
    // The address isn't backed by an object, so the pointer may be kept and compared but not
    // dereferenced. Different n give different pointers: 1 gives 0x1001, 2 gives 0x1002.
    return reinterpret_cast<RIPType*>(static_cast<uintptr_t>(0x1000 + n));
}

} // namespace

RecordingParts::RecordingParts() {
    // The functions capture this, so the object has to stay where it was constructed; a copy's
    // functions would still record into the first one.
    core_parts() = parts();
}

RecordingParts::~RecordingParts() {
    core_parts() = stand_in_core_parts();
}

CoreParts RecordingParts::parts() {
    CoreParts p;
    p.printer_model = "RedoRudar";
    // Holds just the pointer to the text, so it must be given string literals or other text that
    // lives as long as the parts.
    auto record = [this](const char* call) { return [this, call] { calls.push_back(call); }; };
    p.load_file_to_ps_types = record("types.load_file_to_ps");
    p.unload_file_to_ps_types = record("types.unload_file_to_ps");
    p.load_input_method_types = record("types.load_input_method");
    p.unload_input_method_types = record("types.unload_input_method");
    p.create_builtin_input_types = [this] {
        calls.push_back("types.create_builtin");
        return fake_type(1);
    };
    p.get_input_method_type_names = [this] {
        calls.push_back("types.input_method_names");
        std::vector<std::wstring> names;
        for (const auto& t : input_method_types)
            names.push_back(t.first);
        return names;
    };
    // Both conditions must hold: the exact name and the setting. Otherwise null stands for a type
    // that isn't there.
    p.find_rip_type = [this](const std::wstring& name) -> RIPType* {
        calls.push_back("types.find_rip_type");
        return name == L"PostScript" && has_postscript_type ? fake_type(2) : nullptr;
    };
    // The first entry with the name wins. With {L"A", 7} in the list, feature 4 of A gives 7,
    // while another feature or an unknown name gives 0.
    p.input_method_type_feature = [this](const std::wstring& name, int32_t feature) {
        calls.push_back("types.feature");
        for (const auto& t : input_method_types)
            if (t.first == name && feature == 4)
                return t.second;
        return 0;
    };
    p.load_printer_types = [this](const std::string& model) {
        calls.push_back("printer_types.load " + model);
    };
    p.unload_printer_types = record("printer_types.unload");
    p.make_printer_list = [this] {
        calls.push_back("printer_list.make");
        return std::make_unique<RecordingPrinterList>(*this, "printer_list",
                                                      printer_list_largest_id);
    };
    p.create_ps_environment = [this] {
        calls.push_back("ps_environment.create");
        return ps_environment_created;
    };
    p.attach_ps_environment = [this](InterfacePtr<IHvPostScriptRIP>) {
        calls.push_back("ps_environment.attach");
        return ps_environment_attached;
    };
    p.destroy_ps_environment = record("ps_environment.destroy");
    p.make_job_log = [this](const std::wstring&) {
        calls.push_back("job_log.make");
        return std::make_unique<RecordingJobLog>(*this);
    };
    p.make_job_list = [this] {
        calls.push_back("job_list.make");
        return std::make_unique<RecordingList<ICoreList>>(*this, "job_list", job_list_largest_id);
    };
    p.make_input_list = [this] {
        calls.push_back("input_list.make");
        return std::make_unique<RecordingInputList>(*this, "input_list", input_list_largest_id);
    };
    // Handed out as a raw pointer; nothing here keeps or deletes it, so the caller has to take
    // ownership.
    p.make_scheduler = [this]() -> ICoreScheduler* {
        calls.push_back("scheduler.make");
        return new HvObject<RecordingScheduler>(*this);
    };
    return p;
}

} // namespace test_support
