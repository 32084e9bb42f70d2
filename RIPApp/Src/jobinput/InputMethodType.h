#pragma once
// InputMethodType: one kind of input method (a hot folder, a spooler) that a
// plug-in offers through an "InputMethodType" registration, and the
// process-wide registry of these kinds, keyed by the type's name.
//
// The registry owns its types. load_input_method_types fills it and
// unload_input_method_types empties it, both on the user-interface thread at
// start-up and shut-down while no input method exists; in between it is read
// without a lock. Types outlive the input methods made from them.

#include "core/contract/IHvInputMethodType.h"
#include "foundation/InterfacePtr.h"

#include <cstdint>
#include <string>
#include <vector>

class IHvArchive;
class IHvInputMethod;
class IHvJobSubmission;
class IHvPPDInfo;
class IHvPrinter;
class InputMethod;

class InputMethodType {
public:
    // Takes the type's name now; holds one reference on type.
    explicit InputMethodType(InterfacePtr<IHvInputMethodType> type);
    // Leaves the registry and releases the plug-in's object.
    ~InputMethodType();
    InputMethodType(const InputMethodType&) = delete;
    InputMethodType& operator=(const InputMethodType&) = delete;

    const std::wstring& get_name() const { return name_; }
    // The plug-in's answer: non-zero when the type has the feature.
    int32_t get_feature(int32_t id) const;
    bool has_feature(int32_t id) const { return get_feature(id) != 0; }
    // "Spooler" or "Hot Folder".
    std::wstring get_kind_word() const;

    // A new input method of this type with fresh settings and the type's
    // default plug-in settings; the caller owns it.
    InputMethod* create_input_method();
    // The plug-in's new input-method object with one reference, or null.
    IHvInputMethod* create_instance(IHvJobSubmission* submission, IHvPrinter* printer,
                                    IHvPPDInfo* ppd, IHvArchive& settings);
    // The plug-in's default settings as a settings block (MemArchive bytes).
    std::vector<uint8_t> get_default_settings();

private:
    std::wstring name_;
    InterfacePtr<IHvInputMethodType> type_;
};

// Fills the registry from the plug-ins' "InputMethodType" registrations; of
// two types with one name the first registered keeps it. A type that cannot
// be made is skipped without a report.
void load_input_method_types();
// Deletes every type.
void unload_input_method_types();
// The names in registry order (code unit by code unit).
std::vector<std::wstring> get_input_method_type_names();
// Null when no type has exactly that name.
InputMethodType* find_input_method_type(const std::wstring& name);
// Adopts type under its name; false (and the type deleted) when the name is taken.
bool register_input_method_type(InputMethodType* type);
