#pragma once
// The user interface's side of the plug-ins' message boxes: a request that
// reached the user-interface thread (posted to the queue view, or asked on
// that thread itself) is shown in a CPluginMessageBox over the owner; its
// text then goes to the system log as an error line, and the requester gets
// the box's answer. A request already answered (the server's shut-down
// answers waiting requests with their defaults) shows no box.
//
// User-interface thread only.

#include "core/DisplayMessage.h"

class DisplayMessageMessage;
class QWidget;

void show_plugin_message(QWidget* owner, DisplayMessageMessage& request);

// The view the core's message service shows boxes through, for requests
// made on the user-interface thread.
class PluginMessageView final : public IMessageBoxView {
public:
    explicit PluginMessageView(QWidget* owner) : owner_(owner) {}
    void show_message_box(DisplayMessageMessage& request) override {
        show_plugin_message(owner_, request);
    }

private:
    QWidget* owner_;
};
