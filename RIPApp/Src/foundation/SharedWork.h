#pragma once
// One piece of work shared by the calling thread and a few helpers at once,
// each taking what is left of it as it is free, as a page converted slice
// after slice: unlike run_in_order (OrderedWork.h), nothing is taken back in
// order, so no thread waits on another.
//
// run_together does work(0) on the calling thread and work(1) to work(n) on
// n helpers of its own, all at once: as many as the process's helper budget
// grants it (platform/HelperBudget.h), up to helpers. It answers n + 1, the
// slots that ran, once they all have returned. work must not throw.

#include <cstddef>
#include <functional>

size_t run_together(unsigned helpers, const std::function<void(size_t slot)>& work);
