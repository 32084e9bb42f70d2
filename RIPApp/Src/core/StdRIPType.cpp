/*
 * Enters each new type in the registry while it is being constructed.
 */
#include "core/StdRIPType.h"

#include "core/RIPTypeRegistry.h"

StdRIPType::StdRIPType(std::wstring name, std::wstring description)
    : RIPType(std::move(name), std::move(description)) {
    // The stored name is read because the parameter has been moved from.
    register_rip_type(this->name(), this);
}
