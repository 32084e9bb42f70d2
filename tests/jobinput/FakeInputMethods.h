#pragma once
// In-process input-method types for the input list's tests: each input
// method keeps a folder as its plug-in settings (its description) and
// records what the server asks of it in a shared script.

#include "core/contract/IHvInputMethod.h"
#include "core/contract/IHvInputMethodType.h"
#include "core/contract/IHvInputMethodUI.h"
#include "foundation/ArchiveValues.h"
#include "foundation/HvObject.h"
#include "jobinput/InputList.h"
#include "jobinput/InputMethodType.h"
#include "jobinput/InputMethodUi.h"

#include <functional>

#include <map>
#include <memory>
#include <string>
#include <vector>

struct FakeInputScript {
    int32_t start_answer = 0;
    std::vector<std::wstring> calls; // "Start <folder>", "Stop ...", "Close ...", "SetName <name>"
    IHvPrinter* last_printer = nullptr;
    bool settings_dialog_answer = true;
    HvCheckCallback last_check = nullptr;
    // The name new input methods get from their type.
    std::wstring default_name = L"Input";
    // An input method watching this folder is not valid (its folder is gone).
    std::wstring missing_folder;
    // The folder the plug-in's own dialog chooses; empty keeps the folder.
    std::wstring dialog_folder;
};

class FakeInputMethod : public IHvInputMethod, public IHvInputMethodUI {
public:
    FakeInputMethod(std::shared_ptr<FakeInputScript> script, IHvArchive& settings)
        : script_(std::move(script)) {
        settings >> folder_ >> name_;
    }
    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name) || names_interface(name, IHvInputMethod::interface_name))
            return static_cast<IHvInputMethod*>(this);
        if (names_interface(name, IHvInputMethodUI::interface_name))
            return static_cast<IHvInputMethodUI*>(this);
        return nullptr;
    }
    const wchar_t* GetName() override { return name_.c_str(); }
    const wchar_t* GetDescription() override { return folder_.c_str(); }
    void SetName(const wchar_t* name) override {
        name_ = name;
        script_->calls.push_back(L"SetName " + name_);
    }
    void SetPrinter(IHvPrinter* printer, IHvPPDInfo*) override { script_->last_printer = printer; }
    bool IsValid() override { return folder_ != script_->missing_folder; }
    int32_t Start() override {
        script_->calls.push_back(L"Start " + folder_);
        return script_->start_answer;
    }
    void Stop() override { script_->calls.push_back(L"Stop " + folder_); }
    void Close() override { script_->calls.push_back(L"Close " + folder_); }
    void JobStopped(int32_t job_id) override {
        script_->calls.push_back(L"JobStopped " + std::to_wstring(job_id));
    }
    void SaveSettings(IHvArchive& archive) override { archive << folder_ << name_; }
    bool ShowSettingsDialog(HvWindow, HvCheckCallback check) override {
        script_->last_check = check;
        return script_->settings_dialog_answer;
    }
    int32_t ShowDialog(int32_t, HvWindow, HvCheckCallback) override {
        if (!script_->dialog_folder.empty())
            folder_ = script_->dialog_folder;
        return 1;
    }

protected:
    ~FakeInputMethod() = default;

private:
    std::shared_ptr<FakeInputScript> script_;
    std::wstring folder_;
    std::wstring name_;
};

class FakeInputMethodType : public IHvInputMethodType {
public:
    FakeInputMethodType(std::wstring name, std::map<int32_t, int32_t> features,
                        std::shared_ptr<FakeInputScript> script,
                        std::wstring default_folder = L"/in")
        : name_(std::move(name)), features_(std::move(features)), script_(std::move(script)),
          default_folder_(std::move(default_folder)) {}
    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name) || names_interface(name, IHvInputMethodType::interface_name))
            return static_cast<IHvInputMethodType*>(this);
        return nullptr;
    }
    const wchar_t* GetName() override { return name_.c_str(); }
    int32_t GetFeature(int32_t id) override {
        const auto found = features_.find(id);
        return found != features_.end() ? found->second : 0;
    }
    void GetDefaultSettings(IHvArchive& archive) override {
        archive << default_folder_ << script_->default_name;
    }
    IHvInputMethod* CreateInputMethod(IHvJobSubmission*, IHvPrinter* printer, IHvPPDInfo*,
                                      IHvArchive& settings) override {
        script_->last_printer = printer;
        return new HvObject<FakeInputMethod>(script_, settings);
    }

protected:
    ~FakeInputMethodType() = default;

private:
    std::wstring name_;
    std::map<int32_t, int32_t> features_;
    std::shared_ptr<FakeInputScript> script_;
    std::wstring default_folder_;
};

// Registers a fake type for the test's lifetime.
inline InputMethodType* register_fake_type(const std::wstring& name,
                                           std::map<int32_t, int32_t> features,
                                           std::shared_ptr<FakeInputScript> script,
                                           std::wstring default_folder = L"/in") {
    auto* type = new InputMethodType(InterfacePtr<IHvInputMethodType>(
        new HvObject<FakeInputMethodType>(name, std::move(features), std::move(script),
                                          std::move(default_folder)),
        false));
    return register_input_method_type(type) ? type : nullptr;
}

// The user interface's boxes and input method dialog, answered from a
// script. The dialog does with the input list what the real one does: a
// new input method joins it on OK, an existing one is checked back in on OK
// and its check-out undone otherwise.
class ScriptedInputUi : public IInputMethodUi {
public:
    struct Box {
        std::wstring text;
        std::wstring caption;
        bool yes_no;
    };
    struct Edit {
        std::wstring name;
        bool is_new;
    };
    ScriptedInputUi() { set_input_method_ui(this); }
    ~ScriptedInputUi() { set_input_method_ui(nullptr); }

    HvWindow get_main_window() override { return 77; }
    int32_t warning_box(HvWindow, const std::wstring& text, const std::wstring& caption,
                        bool yes_no) override {
        boxes.push_back({text, caption, yes_no});
        return yes_no ? yes_no_answer : box_ok;
    }
    bool edit_input_method(HvWindow, InputMethod& method, bool is_new) override {
        edits.push_back({method.get_name(), is_new});
        InputList* list = get_the_input_list();
        const bool accepted = static_cast<bool>(edit);
        if (accepted)
            edit(method);
        if (list == nullptr)
            return accepted;
        InputMethod* copy = &method;
        if (is_new && accepted)
            list->add_input_method(copy);
        else if (accepted)
            list->update_input_method(copy);
        else if (!is_new)
            list->undo_checkout(method.get_id(), copy);
        return accepted;
    }

    int32_t yes_no_answer = box_no;
    // What OK changes; none: the dialog is cancelled.
    std::function<void(InputMethod&)> edit;
    std::vector<Box> boxes;
    std::vector<Edit> edits;
};
