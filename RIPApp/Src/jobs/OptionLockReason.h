#pragma once
// Why a job-settings control is disabled, in words an operator reads beside
// it (its tool tip): the reason behind the first bit of its state word
// (OptionModel.h) in the order the operator can do least about: the role's
// rights, a settled job, what the job's input type or press cannot do, what
// another setting or the job's origin forces, a master switch, a list with
// nothing to choose, a stored value the press lacks. Texts come from the
// catalogue; user-interface thread.

#include <cstdint>
#include <string>

// Empty for a state word of 0: the control is free.
std::wstring option_lock_reason(int32_t kind, int32_t state);
