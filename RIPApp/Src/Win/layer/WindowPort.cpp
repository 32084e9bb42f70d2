#include "Win/layer/WindowPort.h"

#include "Win/layer/WindowMessages.h"
#include "foundation/Message.h"

#include <QCoreApplication>
#include <QEvent>
#include <QtGlobal>

#include <exception>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
// ThreadSanitizer's own annotations, which its headers do not declare.
extern "C" void AnnotateIgnoreWritesBegin(const char* file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char* file, int line);
#endif

namespace ui {
namespace {

// The toolkit's event queue hands each event from the posting thread to the
// window's under a lock of its own, which ThreadSanitizer cannot see (the
// toolkit is not built with it); the hand-over is declared to it here.
void handing_over(void* event) {
#if defined(__SANITIZE_THREAD__)
    __tsan_release(event);
#else
    (void)event;
#endif
}

void taking_over(void* event) {
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(event);
#else
    (void)event;
#endif
}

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
    // Also on the window's thread when the window goes before the event is delivered.
    ~PostedEvent() override {
        taking_over(this);
        delete carried_message();
    }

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

// The event object is the toolkit's from the post on, as if the toolkit had
// allocated it: every event filter of the application looks at it on the
// window's thread before the port can declare the hand-over, so its making
// is kept out of ThreadSanitizer's account, as the toolkit's own allocations
// are. What it carries is still handed over (handing_over).
PostedEvent* new_posted_event(uint32_t message_id, uintptr_t wparam, intptr_t lparam) {
#if defined(__SANITIZE_THREAD__)
    AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
#endif
    auto* event = new PostedEvent(message_id, wparam, lparam);
#if defined(__SANITIZE_THREAD__)
    AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
#endif
    return event;
}

} // namespace

WindowPort::WindowPort(QObject* owner) : QObject(owner) {
    handle_ = platform::register_ui_receiver(this);
}

WindowPort::~WindowPort() {
    platform::unregister_ui_receiver(handle_);
}

bool WindowPort::post(uint32_t message_id, uintptr_t wparam, intptr_t lparam) {
    auto* event = new_posted_event(message_id, wparam, lparam);
    handing_over(event);
    QCoreApplication::postEvent(this, event);
    return true;
}

bool WindowPort::event(QEvent* event) {
    taking_over(event);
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
