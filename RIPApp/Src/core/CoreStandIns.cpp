// The least stand-ins for the parts assembled around the core, until each
// exists: they keep nothing, find nothing and fail nothing.
#include "core/CoreParts.h"

#include "core/PressModel.h"
#include "core/RIPTypeRegistry.h"
#include "core/StandInScheduler.h"
#include "core/contract/IHvJobInfo.h"
#include "core/contract/IHvPostScriptRIP.h"
#include "core/contract/IHvRIPData.h"
#include "foundation/HvObject.h"
#include "foundation/IPoG.h"

namespace {

// An empty list with the operations of Face.
template <class Face>
class StandInList : public Face {
public:
    void load(const std::wstring&) override {}
    void add_listener(IMessageDest*) override {}
    void remove_listeners() override {}
    void save() override {}
    void clear() override {}
    int32_t largest_id() override { return 0; }
};

class StandInPrinterList : public StandInList<ICorePrinterList> {
public:
    void reset_printers() override {}
    std::vector<int32_t> get_printer_ids() override { return {}; }
    bool get_printer_names(int32_t, PrinterNames&) override { return false; }
};

class StandInInputList : public StandInList<ICoreInputList> {
public:
    void release_all() override {}
    std::vector<std::wstring> folders_with_feature(int32_t) override { return {}; }
};

class StandInJobLog : public ICoreJobLog {
public:
    void load(const std::wstring&) override {}
    void add_message_dest(IMessageDest*) override {}
    void save() override {}
    void clear_jobs() override {}
};

} // namespace

CoreParts stand_in_core_parts() {
    CoreParts parts;
    parts.printer_model = press_model().printer_model;
    parts.load_file_to_ps_types = [] {};
    parts.unload_file_to_ps_types = [] {};
    parts.load_input_method_types = [] {};
    parts.unload_input_method_types = [] {};
    parts.create_builtin_input_types = []() -> RIPType* { return nullptr; };
    parts.get_input_method_type_names = [] { return std::vector<std::wstring>(); };
    parts.find_rip_type = [](const std::wstring& name) { return find_rip_type(name); };
    parts.input_method_type_feature = [](const std::wstring&, int32_t) { return 0; };
    // The real loader raises text 498 when no printer type of the model loads;
    // with no printer types to load, the stand-in lets start-up go on.
    parts.load_printer_types = [](const std::string&) {};
    parts.unload_printer_types = [] {};
    parts.make_printer_list = [] { return std::make_unique<StandInPrinterList>(); };
    parts.create_ps_environment = [] { return true; };
    // Without the environment's host objects the interpreter is not initialised.
    parts.attach_ps_environment = [](InterfacePtr<IHvPostScriptRIP>) { return true; };
    parts.destroy_ps_environment = [] {};
    parts.make_spool_file_reader = [](InterfacePtr<IHvJobInfo>, InterfacePtr<IHvRIPData>,
                                      const std::wstring&) { return InterfacePtr<IPoG>(); };
    parts.make_job_log = [](const std::wstring&) { return std::make_unique<StandInJobLog>(); };
    parts.make_job_list = [] { return std::make_unique<StandInList<ICoreList>>(); };
    parts.make_input_list = [] { return std::make_unique<StandInInputList>(); };
    parts.make_scheduler = []() -> ICoreScheduler* { return new HvObject<StandInScheduler>(); };
    return parts;
}

CoreParts& core_parts() {
    static CoreParts parts = stand_in_core_parts();
    return parts;
}
