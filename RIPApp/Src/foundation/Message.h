#pragma once
// Message: the base of everything the server's threads pass to each other.
//
// A message carries no type code: a receiver tells kinds apart by dynamic_cast
// to each class it handles, in a fixed order of its own, derived classes before
// their bases. A message is always destroyed through a Message pointer.
//
// Ownership: the creator owns a new message; IMessageDest::put hands it over
// in every case (a closed queue destroys it); a receiver that gets it owns it
// and destroys, forwards or wraps it. A message is used by one thread at a
// time, the one holding it; handing it over through a queue is all the
// synchronisation it needs.

#include <cstdint>

class Message {
public:
    explicit Message(uint32_t sender_id = 0, bool pass_through = false)
        : pass_through_(pass_through), sender_id_(sender_id) {}
    virtual ~Message() = default;

    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    // Set on messages that a stage which does not handle them forwards
    // unchanged; clear on those it wraps in an UnknownMessageMessage.
    bool is_pass_through() const { return pass_through_; }
    void set_pass_through(bool pass_through) { pass_through_ = pass_through; }

    // The stage or component that sent or last forwarded the message; 0 when
    // nobody stamped it.
    uint32_t get_sender_id() const { return sender_id_; }
    void set_sender_id(uint32_t id) { sender_id_ = id; }

private:
    bool pass_through_;
    uint32_t sender_id_;
};
