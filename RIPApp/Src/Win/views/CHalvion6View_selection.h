#pragma once
// The queue view's selection, shared by the files of its commands.

#include "Win/views/CHalvion6View.h"
#include "Win/views/QueueCommandState.h"

// What the update handlers read of the list and the document.
struct CHalvion6View::Selection {
    QueueSelection state;
    int index = -1;
};
