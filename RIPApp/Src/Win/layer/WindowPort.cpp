#include "Win/layer/WindowPort.h"

#include "Win/layer/WindowMessages.h"
#include "foundation/Message.h"

#include <QCoreApplication>
#include <QEvent>
#include <QtGlobal>

#include <exception>

namespace ui {
namespace {

QEvent::Type posted_event_type() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// One post on its way to the window; owns the Message of a
// wm_server_message until the handler takes it.
class PostedEvent final : public QEvent {
public:
    PostedEvent(uint32_t message_id, uintptr_t wparam, intptr_t lparam)
        : QEvent(posted_event_type()), message_id_(message_id), wparam_(wparam), lparam_(lparam) {}
    ~PostedEvent() override { delete carried_message(); }

    uint32_t message_id() const { return message_id_; }
    uintptr_t wparam() const { return wparam_; }
    intptr_t lparam() const { return lparam_; }

    std::unique_ptr<Message> take_message() {
        std::unique_ptr<Message> message(carried_message());
        lparam_ = 0;
        return message;
    }

private:
    Message* carried_message() const {
        return message_id_ == wm_server_message ? reinterpret_cast<Message*>(lparam_) : nullptr;
    }

    uint32_t message_id_;
    uintptr_t wparam_;
    intptr_t lparam_;
};

} // namespace

WindowPort::WindowPort(QObject* owner) : QObject(owner) { handle_ = platform::register_ui_receiver(this); }

WindowPort::~WindowPort() { platform::unregister_ui_receiver(handle_); }

bool WindowPort::post(uint32_t message_id, uintptr_t wparam, intptr_t lparam) {
    QCoreApplication::postEvent(this, new PostedEvent(message_id, wparam, lparam));
    return true;
}

bool WindowPort::event(QEvent* event) {
    if (event->type() != posted_event_type())
        return QObject::event(event);
    auto* posted = static_cast<PostedEvent*>(event);
    // The event loop cannot carry an exception; the windows' handlers guard
    // their own work, so one that still escapes is a fault to see.
    try {
        if (posted->message_id() == wm_server_message) {
            std::unique_ptr<Message> message = posted->take_message();
            if (message_handler_ && message)
                message_handler_(std::move(message));
        } else if (post_handler_) {
            post_handler_(posted->message_id(), posted->wparam(), posted->lparam());
        }
    } catch (const std::exception& e) {
        qCritical("A window's message handler let an exception through: %s", e.what());
    } catch (...) {
        qCritical("A window's message handler let an exception through.");
    }
    return true;
}

} // namespace ui
