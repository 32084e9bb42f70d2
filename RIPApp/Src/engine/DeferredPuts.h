#pragma once
// Messages held back until a lock is let go: a pipeline that holds its
// message lock must not block on another thread's full queue while that
// thread waits for the lock, so it collects its puts here and sends them
// when the outermost holder leaves. Safe to use from any thread.

#include "foundation/IMessageDest.h"
#include "foundation/InterfacePtr.h"
#include "foundation/Message.h"

#include <memory>
#include <mutex>
#include <vector>

class DeferredPuts {
public:
    // Takes message; it is dropped when destination is null.
    void add(InterfacePtr<IMessageDest> destination, Message* message);
    // Puts every held message, in the order they were added.
    void flush();

private:
    struct Put {
        InterfacePtr<IMessageDest> destination;
        std::unique_ptr<Message> message;
    };

    std::mutex mutex_;
    std::vector<Put> puts_;
};
