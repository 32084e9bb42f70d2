/*
 * Counts open batches, refuses to close one when none is open, and lets a reset proceed.
 */
#include "core/PrefImp.h"

bool PrefImp::begin_batch() {
    ++batch_depth_;
    return true;
}

bool PrefImp::end_batch() {
    if (batch_depth_ == 0)
        return false;
    --batch_depth_;
    return true;
}

bool PrefImp::in_batch() {
    return batch_depth_ > 0;
}

bool PrefImp::before_reset() {
    return true;
}
