/*
 * Files a registration under the current library, ignoring a null name or no library.
 */
#include "core/HvRegister.h"

void HvRegister::Register(const int32_t& value, const char* const& type_name) {
    if (current_ == nullptr || type_name == nullptr)
        return;
    table_->push_back({value, type_name, current_});
}
