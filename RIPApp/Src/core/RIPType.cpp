/*
 * Gives the base behaviour of an input type: fixed answers to the capability questions, and the
 * limits on job settings that follow from them. Deleting the object also takes it out of the
 * registry.
 */
#include "core/RIPType.h"

#include "core/RIPTypeRegistry.h"
#include "core/contract/IHvJobInfo.h"

RIPType::RIPType(std::wstring name, std::wstring description)
    : name_(std::move(name)), description_(std::move(description)) {}

RIPType::~RIPType() {
    unregister_rip_type(name_, this);
}

std::wstring RIPType::get_name() {
    return name_;
}
std::wstring RIPType::get_description() {
    return description_;
}
bool RIPType::allows_anti_aliasing() {
    return false;
}
bool RIPType::allows_rotation() {
    return true;
}
bool RIPType::allows_scaling() {
    return true;
}
bool RIPType::allows_page_range() {
    return false;
}
bool RIPType::allows_gray_options() {
    return false;
}
bool RIPType::allows_pdf_password() {
    return false;
}
bool RIPType::allows_multi_page_options() {
    return false;
}
bool RIPType::allows_separations_choice() {
    return false;
}
bool RIPType::uses_ps_pipeline() {
    return false;
}
bool RIPType::centres_page_image() {
    return false;
}
bool RIPType::can_rip_now() {
    return true;
}

void RIPType::source_done(InterfacePtr<IPoG> stage) {
    // Drops the reference passed in; the base keeps nothing of the stage.
    stage.release();
}

SettingsLimits RIPType::common_limits() {
    SettingsLimits limits;
    // The questions are virtual, so a type that overrides only allows_scaling to answer false gets
    // no_scale_to_fit set here as well. With the base answers only anti_aliasing_off is set.
    limits.anti_aliasing_off = !allows_anti_aliasing();
    limits.upright = !allows_rotation();
    limits.no_scale_to_fit = !allows_scaling();
    return limits;
}
