#pragma once
// Message boxes for threads that may not touch a window: the user interface's
// end of IHvSysServices::DisplayMessage.
//
// The main view records itself once it has its message destination: the
// destination, the user-interface thread and the view that shows a box at
// once. A request from the user-interface thread is shown directly (it cannot
// wait for itself); one from any other thread goes into the destination as a
// DisplayMessageMessage and the caller waits until the box is closed. A
// request that cannot be delivered, or is destroyed unanswered, answers its
// default answer; so does every request still waiting when the user
// interface is forgotten (the view going, the core's shut-down), so that a
// plug-in's thread never keeps the shut-down waiting for a box nobody will
// show.

#include "foundation/IMessageDest.h"
#include "foundation/InterfacePtr.h"

#include <cstdint>
#include <string>
#include <thread>

class DisplayMessageMessage;

// The view's side: shows the box on the user-interface thread and answers
// the request (DisplayMessageMessage::answer) when it closes.
class IMessageBoxView {
public:
    virtual void show_message_box(DisplayMessageMessage& request) = 0;

protected:
    ~IMessageBoxView() = default;
};

// Called by the view on the user-interface thread; view may be null.
void record_user_interface(InterfacePtr<IMessageDest> destination, std::thread::id ui_thread,
                           IMessageBoxView* view);
// Called by the view before it goes, and by the core's shut-down: waiting
// requests, and every later one until a view is recorded again, answer their
// default. Any thread.
void forget_user_interface();

// Shows a box of type (0 OK; 1 OK and Cancel; 2 Yes and No; 3 Yes, No and
// Cancel) and answers 0 OK, 1 Cancel, 2 Yes or 3 No; timeout_seconds 0 is
// none. With a log prefix, the prefix and the answer's text become an
// information line of the system log. The last two arguments are unused.
int32_t display_message(const std::wstring& text, int32_t type, int32_t default_answer,
                        const wchar_t* log_prefix, int32_t timeout_seconds, int32_t, int32_t);
