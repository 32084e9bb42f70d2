#pragma once
// The registration face of a plug-in's host object. The loader names the
// library being loaded before its HvLoad and clears it afterwards; a
// Register call outside that window is ignored, so no registration can name
// a library that is not loading and the table never changes while others
// read it.

#include "core/RegistrationTable.h"
#include "core/contract/IHvRegister.h"

class HvRegister : public IHvRegister {
public:
    explicit HvRegister(RegistrationTable& table) : table_(&table) {}

    void Register(const int32_t& value, const char* const& type_name) override;

    void set_current_library(PluginLibrary* library) { current_ = library; }
    PluginLibrary* get_current_library() const { return current_; }

protected:
    ~HvRegister() = default;

private:
    RegistrationTable* table_;
    PluginLibrary* current_ = nullptr;
};
