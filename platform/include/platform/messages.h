#pragma once
// 16-bit window handles and posted messages. PostMessage is safe from any thread and only queues:
// the window's sink receives the message in the posting thread and must hand it on to its own event
// loop (the Qt sink posts an event), never handle it there.
#include <cstdint>

namespace platform {

using WindowHandle = uint16_t;

struct PostedMessage {
    WindowHandle window;
    uint16_t message;
    uint16_t wParam;
    intptr_t lParam;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Queue(const PostedMessage& message) = 0;
};

WindowHandle RegisterWindow(MessageSink* sink); // never 0
void UnregisterWindow(WindowHandle window);
bool IsWindow(WindowHandle window);
// False when the window is not registered.
bool PostMessage(WindowHandle window, uint16_t message, uint16_t wParam, intptr_t lParam);

} // namespace platform
