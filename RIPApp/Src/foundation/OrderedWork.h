#pragma once
// Work items made on a few threads at once and taken in the order of their
// numbers, as the strips of a page that go into its file one after another.
//
// run_in_order makes items 0 to count - 1 (make) on up to helpers threads of
// its own, as many as the process's helper budget grants it
// (platform/HelperBudget.h), and on the calling thread, and hands each to take
// on the calling
// thread, in order. At most slots items are made and not yet taken: item i is
// made into slot i % slots, which is its own until take returns, so a caller
// keeps one buffer per slot. The calling thread makes an item itself when no
// helper has begun it by the time it is next to be taken, so a busy machine
// waits no longer than one thread doing all the work would.
//
// make must not throw. What take throws ends the run once the helpers have
// finished the items they began; it leaves run_in_order with it. The
// helpers end before run_in_order returns.

#include <cstddef>
#include <functional>

void run_in_order(size_t count, unsigned helpers, size_t slots,
                  const std::function<void(size_t item, size_t slot)>& make,
                  const std::function<void(size_t item, size_t slot)>& take);

// The helpers worth asking for beside a stage's own thread: the whole budget
// (two cores fewer than the machine has), at most six, so that one job alone
// on the server has the cores the others would take; when several stages
// ask at once, the budget grants each fewer.
unsigned helpers_beside_a_stage();
