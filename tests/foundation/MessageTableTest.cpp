/*
 * Checks how a MessageTable picks a row by the run-time class of a message handed over as a plain
 * Message. The rows write into a Receiver, so its string shows which of them ran, while the result
 * of dispatch tells the caller whether the message was taken.
 */
#include "foundation/MessageTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class NewsMessage : public Message {};
class PageNewsMessage : public NewsMessage {};
class UnrelatedMessage : public Message {};

struct Receiver {
    std::string seen;
};

TEST(MessageTableTest, TheFirstRowOfTheMessagesClassTakesItAndNoRowLeavesItToTheCaller) {
    static const MessageTable<Receiver, bool, int> table{
        [](Receiver& r, PageNewsMessage&, int n) {
            r.seen += "page " + std::to_string(n);
            return false;
        },
        [](Receiver& r, const NewsMessage&, int n) {
            r.seen += "news " + std::to_string(n);
            return true;
        },
        [](Receiver& r, PageNewsMessage&, int) {
            // The first row takes a PageNewsMessage before the walk gets here, so this text must
            // not turn up in seen.
            r.seen += "never";
            return true;
        },
    };
    struct Case {
        const char* name;
        Message* message;
        // Empty when no row matched, which the caller must be able to tell from a row that
        // answered false.
        std::optional<bool> outcome;
        const char* seen;
    };
    PageNewsMessage page;
    NewsMessage news;
    UnrelatedMessage unrelated;
    // A row that answers false has still taken the message: the walk stops.
    const Case cases[] = {
        {"derived class before its base", &page, false, "page 7"},
        {"base class", &news, true, "news 7"},
        {"no row", &unrelated, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Receiver receiver;
        EXPECT_EQ(table.dispatch(receiver, *c.message, 7), c.outcome);
        EXPECT_EQ(receiver.seen, c.seen);
    }
}

TEST(MessageTableTest, ATableOfRowsWithoutResultTellsWhetherARowTookTheMessage) {
    static const MessageTable<Receiver, void> table{
        [](Receiver& r, NewsMessage&) { r.seen = "news"; },
    };
    Receiver receiver;
    PageNewsMessage page;
    UnrelatedMessage unrelated;
    // The row names the base class and still takes the derived message.
    EXPECT_TRUE(table.dispatch(receiver, page));
    EXPECT_EQ(receiver.seen, "news");
    EXPECT_FALSE(table.dispatch(receiver, unrelated));
}

} // namespace
