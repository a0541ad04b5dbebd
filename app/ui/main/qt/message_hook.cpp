#include "app/ui/main/qt/message_hook.h"

#include <QCoreApplication>
#include <QEvent>

namespace kestravo::ui {

namespace {

const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedMessageEvent : public QEvent {
public:
    explicit PostedMessageEvent(const platform::PostedMessage& message)
        : QEvent(kPostedMessageEvent), message(message) {}
    const platform::PostedMessage message;
};

} // namespace

MessageHook::MessageHook(QObject* parent) : QObject(parent) {
    setObjectName("msgHandle");
    handle_ = platform::RegisterWindow(this);
}

MessageHook::~MessageHook() {
    platform::UnregisterWindow(handle_);
}

void MessageHook::Queue(const platform::PostedMessage& message) {
    // postEvent is safe from any thread and takes ownership of the event.
    QCoreApplication::postEvent(this, new PostedMessageEvent(message));
}

void MessageHook::customEvent(QEvent* event) {
    if (event->type() != kPostedMessageEvent || !handler_)
        return;
    handler_(static_cast<PostedMessageEvent*>(event)->message);
}

} // namespace kestravo::ui
