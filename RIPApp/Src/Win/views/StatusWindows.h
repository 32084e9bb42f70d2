#pragma once
// How the queue's commands open the four modeless windows of the document:
// the window of that kind when one is open (brought to the front), else a
// new one. The windows delete themselves when they close; the document
// keeps the pointer of each open one meanwhile. A new job log window is made
// with dialogs; one open already keeps its own.
//
// User-interface thread only.

#include "Win/views/LogFrames.h"

class CHalvion6Doc;
class CPrintStatusFrame;
class CRipStatusFrame;
class CSystemLogFrame;

CRipStatusFrame& open_rip_status_window(CHalvion6Doc& document);
CPrintStatusFrame& open_printer_status_window(CHalvion6Doc& document);
CJobLogFrame& open_job_log_window(CHalvion6Doc& document, CJobLogView::Dialogs dialogs = {});
CSystemLogFrame& open_system_log_window(CHalvion6Doc& document);
