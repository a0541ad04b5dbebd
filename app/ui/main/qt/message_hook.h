#pragma once
// The main window's message hook (msgHandle): the window as the platform's window registry knows it.
// Messages posted to the window from any thread are queued as Qt events and handed to the handler in
// the user-interface thread, between other events.
#include "platform/messages.h"

#include <QObject>
#include <functional>

namespace kestravo::ui {

class MessageHook : public QObject, public platform::MessageSink {
    Q_OBJECT
public:
    using Handler = std::function<void(const platform::PostedMessage&)>;

    explicit MessageHook(QObject* parent = nullptr);
    ~MessageHook() override;

    platform::WindowHandle Handle() const { return handle_; }
    void SetHandler(Handler handler) { handler_ = std::move(handler); }

    // Called by the platform in the posting thread: only queues.
    void Queue(const platform::PostedMessage& message) override;

protected:
    void customEvent(QEvent* event) override;

private:
    platform::WindowHandle handle_ = 0;
    Handler handler_;
};

} // namespace kestravo::ui
