#include "Win/views/PluginMessages.h"

#include "Win/views/CPluginMessageBox.h"
#include "core/CoreLog.h"
#include "core/DisplayMessageMessage.h"

#include <QPointer>

void show_plugin_message(QWidget* owner, DisplayMessageMessage& request) {
    if (request.is_answered())
        return;
    // The owner may go while the box is open (the program closing from
    // inside its event loop): the box goes with it, and the request then
    // takes its default.
    QPointer<CPluginMessageBox> box = new CPluginMessageBox(owner, request);
    box->do_modal();
    const int32_t answer = box ? box->answer() : request.get_default_answer();
    delete box.data();
    log_error_line(request.get_text());
    request.answer(answer);
}
