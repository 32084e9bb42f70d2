#pragma once
// MessageTable: how a receiver tells apart the messages of one family. Each
// row is a captureless lambda taking the receiver, the message as the class
// the row handles, then the table's extra arguments; the row's class is read
// from that parameter. dispatch tries the rows in their order and hands the
// message to the first whose class it is of, so a derived class's row comes
// before its base's, as Message.h asks.
//
//   static const MessageTable<Scheduler, bool> commands{
//       [](Scheduler& s, TickleMessage& tickle) { ...; return true; },
//       [](Scheduler& s, StopMessage&) { return s.handle_stop_message(); },
//   };
//   if (const std::optional<bool> keep = commands.dispatch(*this, message))
//       return *keep;
//
// dispatch answers the row's result, or nothing (an empty optional; false for
// a table of void rows) when no row is for the message, so that the receiver
// can go on to its next family or its default. The table only looks at the
// message: who owns it is unchanged. A table holds no state, so one constant
// table, made inside a member function (whose access its rows share), serves
// every receiver on every thread.

#include "foundation/Message.h"

#include <optional>
#include <type_traits>
#include <vector>

namespace message_table_detail {

template <class Function>
struct row_signature;

template <class Lambda, class Result, class Receiver, class Class, class... Args>
struct row_signature<Result (Lambda::*)(Receiver&, Class&, Args...) const> {
    using message_class = Class;
};

template <class Row>
using message_class_of = typename row_signature<decltype(&Row::operator())>::message_class;

} // namespace message_table_detail

template <class Receiver, class Result, class... Args>
class MessageTable {
public:
    using Outcome = std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>>;

    template <class... Rows>
    MessageTable(Rows...) : rows_{&try_row<Rows>...} {}

    Outcome dispatch(Receiver& receiver, Message& message, Args... args) const {
        for (const Attempt attempt : rows_)
            if (Outcome outcome = attempt(receiver, message, args...))
                return outcome;
        return Outcome{};
    }

private:
    using Attempt = Outcome (*)(Receiver&, Message&, Args...);

    template <class Row>
    static Outcome try_row(Receiver& receiver, Message& message, Args... args) {
        using Class = message_table_detail::message_class_of<Row>;
        auto* typed = dynamic_cast<Class*>(&message);
        if (typed == nullptr)
            return Outcome{};
        if constexpr (std::is_void_v<Result>) {
            Row{}(receiver, *typed, args...);
            return true;
        } else {
            return Outcome(Row{}(receiver, *typed, args...));
        }
    }

    std::vector<Attempt> rows_;
};
