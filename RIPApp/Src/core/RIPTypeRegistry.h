#pragma once
// The input-type registry: the process's input types by name, ordered by the
// plain wide-string comparison (code unit by code unit, case-sensitive, a
// prefix first), which is the order file identification asks them in.
//
// It does not own the types: each enters itself when made (StdRIPType) or is
// entered by its loader, and removes its own entry when deleted. It is changed
// only at start-up and shut-down on the user-interface thread, while no other
// thread identifies files; lookups and walks take no lock.

#include <map>
#include <string>

class RIPType;

using RIPTypeRegistry = std::map<std::wstring, RIPType*>;

// The process's registry; it lives until the process ends.
RIPTypeRegistry& rip_type_registry();

// Enters (name, type) unless the name is present already; true when entered.
bool register_rip_type(const std::wstring& name, RIPType* type);
// Erases the name's entry when that entry is type, and never another's.
void unregister_rip_type(const std::wstring& name, const RIPType* type);

// The type registered under exactly that name, or null.
RIPType* find_rip_type(const std::wstring& name);
