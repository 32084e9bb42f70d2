// ListManager<T>: check-out and check-in as its listeners see them, the texts
// of its misuse errors, two threads after one item, and reading a saved list.
#include "foundation/ListManager.h"

#include "ArchiveTestSupport.h"
#include "foundation/Archive.h"
#include "foundation/ArchiveValues.h"
#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "foundation/MemArchive.h"
#include "foundation/MessageQueue.h"
#include "foundation/osl_exception.h"
#include "support/ExpectError.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The error texts name the item type as "class Name": the test items live
// outside any namespace so that their names are plain.
class Job {
public:
    // Jobs built minus jobs destroyed. It is atomic because some tests copy jobs on several
    // threads, and it is shared by all tests, so each must bring it back to 0.
    static inline std::atomic<int> live{0};
    static constexpr int32_t valid = 0x4A4F42;

    explicit Job(std::wstring name) : name(std::move(name)) { ++live; }
    // Copies count as well, since get and checkout both hand out copies that must be destroyed.
    Job(const Job& other) : name(other.name) { ++live; }
    // A record: a marker, then the name; a wrong marker is a damaged record.
    explicit Job(IHvArchive& archive) {
        // Marker and name are both read before the marker is judged. A damaged record is thus
        // consumed whole, and a reader that catches the error finds the next record where it
        // expects it.
        int32_t marker = 0;
        archive >> marker >> name;
        if (marker != valid)
            throw osl_runtime_error(L"damaged job record");
        // Counted only once nothing can fail: a constructor that throws is never followed by the
        // destructor, so counting earlier would leave the number one too high.
        ++live;
    }
    ~Job() { --live; }
    // The marker can be overridden so that a test can write a record the reading constructor
    // refuses.
    void write(IHvArchive& archive, int32_t marker = valid) const { archive << marker << name; }

    std::wstring name;
};

// A second item type without content, used to show that message classes and error texts differ
// from one item type to another.
class Printer {
public:
    Printer() = default;
    explicit Printer(IHvArchive&) {}
};

namespace {

using JobList = ListManager<Job>;

// A list with a queue as its listener, and the messages that reached it.
class ListManagerTest : public ::testing::Test {
protected:
    ListManagerTest() {
        // Room for 100 messages: the test thread itself fills the queue and empties it only later.
        queue_ = new HvObject<MessageQueue>(100);
        holder_ = InterfacePtr<IMessageDest>(queue_, false);
        list_.add_listener(queue_);
    }
    ~ListManagerTest() override {
        // The list member outlives this body, so its items must be dropped here for the count
        // below to mean anything.
        list_.clear();
        EXPECT_EQ(Job::live, 0) << "every job destroyed once";
    }

    // What the listener received since the last call, as "add 1" ...
    std::vector<std::string> received() {
        std::vector<std::string> seen;
        // Messages are taken out as they are described, so a bare call serves to discard what the
        // preparation of a test has sent.
        while (queue_->has_messages()) {
            std::unique_ptr<Message> m(queue_->get());
            EXPECT_EQ(m->get_sender_id(), 0u);
            EXPECT_FALSE(m->is_pass_through());
            seen.push_back(describe(*m));
        }
        return seen;
    }
    // The message classes are nested in the list template, so the same kind of message from a list
    // of another item type matches none of these casts.
    static std::string describe(const Message& m) {
        if (auto* a = dynamic_cast<const JobList::AddItemMessage*>(&m))
            return "add " + std::to_string(a->get_item_id());
        if (auto* c = dynamic_cast<const JobList::ChangeItemMessage*>(&m))
            return "change " + std::to_string(c->get_item_id());
        if (auto* r = dynamic_cast<const JobList::RemoveItemMessage*>(&m))
            return "remove " + std::to_string(r->get_item_id());
        if (dynamic_cast<const JobList::ReorderListMessage*>(&m))
            return "reorder";
        return "another class";
    }
    std::wstring name_of(int32_t id) {
        // get returns a copy that belongs to the caller, or null for an id the list lacks.
        std::unique_ptr<Job> copy(list_.get(id));
        return copy ? copy->name : L"<none>";
    }

    // The plain pointer gives access to the queue's own methods, while the holder after it owns
    // the reference. The list is declared last and so is destroyed first, with its listener still
    // alive.
    HvObject<MessageQueue>* queue_;
    InterfacePtr<IMessageDest> holder_;
    JobList list_;
};

using Strings = std::vector<std::string>;

TEST_F(ListManagerTest, EveryChangeReachesTheListenersAsItsOwnMessage) {
    auto second = new HvObject<MessageQueue>(100);
    InterfacePtr<IMessageDest> second_holder(second, false);
    list_.add_listener(second);

    list_.add(1, new Job(L"one"));
    list_.add(2, new Job(L"two"));
    // Neither checking out nor undoing sends a message. Update and checkin each send a change,
    // which is why "change 1" appears twice below.
    Job* copy = list_.checkout(1);
    copy->name = L"one, edited";
    list_.update(1, copy);
    list_.checkin(1, copy);
    EXPECT_EQ(copy, nullptr);
    Job* other = list_.checkout(2);
    list_.undo_checkout(2, other);
    EXPECT_EQ(other, nullptr);
    list_.move_to_front(2);
    // Null is accepted because item 1 was checked in again; an item still checked out would demand
    // its copy.
    list_.remove(1, nullptr);

    const Strings expected{"add 1", "add 2", "change 1", "change 1", "reorder", "remove 1"};
    EXPECT_EQ(received(), expected);
    EXPECT_EQ(second->has_messages(), true) << "the second listener has its own messages";
    int count = 0;
    while (second->has_messages()) {
        std::unique_ptr<Message> m(second->get());
        ++count;
    }
    EXPECT_EQ(count, 6);
    EXPECT_EQ(list_.get_order(), std::vector<int32_t>{2});
    EXPECT_EQ(name_of(2), L"two");

    ListManager<Printer>::AddItemMessage printer_added(1);
    EXPECT_EQ(describe(printer_added), "another class") << "each list has its own classes";
}

TEST_F(ListManagerTest, ACheckedOutItemGoesToOneHolderAndReadersSeeWhatWasPublished) {
    list_.add(1, new Job(L"draft 0"));
    Job* copy = list_.checkout(1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(list_.checkout(1), nullptr) << "already checked out";

    copy->name = L"draft 1";
    EXPECT_EQ(name_of(1), L"draft 0") << "edits of the copy are private";
    // Publishes the present contents and leaves the copy with the caller, so "draft 2", written
    // next, stays private until the check-in.
    list_.update(1, copy);
    copy->name = L"draft 2";
    std::wstring seen_by_other_thread;
    // A check-out does not shut out readers: another thread gets the last published contents while
    // the copy is still being edited.
    std::thread reader([&] { seen_by_other_thread = name_of(1); });
    reader.join();
    EXPECT_EQ(seen_by_other_thread, L"draft 1");
    EXPECT_EQ(list_.checkout(1), nullptr) << "update keeps the check-out";

    list_.checkin(1, copy);
    EXPECT_EQ(name_of(1), L"draft 2");
    Job* again = list_.checkout(1);
    ASSERT_NE(again, nullptr);
    // A checked-out item can be removed by whoever shows its copy. The list then destroys both the
    // item and the copy and clears the caller's pointer.
    list_.remove(1, &again);
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(list_.get(1), nullptr);
    EXPECT_EQ(received(), (Strings{"add 1", "change 1", "change 1", "remove 1"}));
}

// What a misuse does to the caller's copy.
enum class CopyAfter { untouched, destroyed };

TEST_F(ListManagerTest, MisuseRaisesItsTextAndLeavesTheListAlone) {
    list_.add(7, new Job(L"held"));
    list_.add(8, new Job(L"free"));
    Job* held = list_.checkout(7);
    received();

    const struct {
        const char* name;
        // Gets the caller's pointer by reference, so that the list can clear it where it takes the
        // copy over.
        std::function<void(Job*&)> misuse;
        // Compared whole, including the function named in it: checking out a missing id is
        // reported by find_id, which does the lookup.
        std::wstring text;
        // checkin and undo_checkout take the copy over even when they refuse it, so the caller
        // must not delete it. The other calls leave it with the caller.
        CopyAfter copy;
    } cases[] = {
        {"find_missing", [&](Job*&) { list_.find_id(9); },
         L"ListManager<class Job>::find_id - item 9 not found", CopyAfter::untouched},
        {"checkout_missing", [&](Job*&) { list_.checkout(9); },
         L"ListManager<class Job>::find_id - item 9 not found", CopyAfter::untouched},
        {"erase_missing", [&](Job*&) { list_.erase_id(9); },
         L"ListManager<class Job>::erase_id - item 9 not found", CopyAfter::untouched},
        {"remove_held_without_its_copy", [&](Job*&) { list_.remove(7, nullptr); },
         L"ListManager<class Job>::remove - cannot remove locked item 7", CopyAfter::untouched},
        {"remove_held_with_another_copy", [&](Job*& c) { list_.remove(7, &c); },
         L"ListManager<class Job>::remove - cannot remove locked item 7", CopyAfter::untouched},
        {"update_with_another_copy", [&](Job*& c) { list_.update(7, c); },
         L"ListManager<class Job>::update - invalid udpate, item 7", CopyAfter::untouched},
        {"update_of_an_item_not_checked_out", [&](Job*& c) { list_.update(8, c); },
         L"ListManager<class Job>::update - invalid udpate, item 8", CopyAfter::untouched},
        {"checkin_of_another_copy", [&](Job*& c) { list_.checkin(7, c); },
         L"ListManager<class Job>::update - invalid checkin, item 7", CopyAfter::destroyed},
        {"checkin_of_an_item_not_checked_out", [&](Job*& c) { list_.checkin(8, c); },
         L"ListManager<class Job>::update - invalid checkin, item 8", CopyAfter::destroyed},
        {"checkin_to_a_missing_id", [&](Job*& c) { list_.checkin(9, c); },
         L"ListManager<class Job>::find_id - item 9 not found", CopyAfter::destroyed},
        {"undo_of_another_copy", [&](Job*& c) { list_.undo_checkout(7, c); },
         L"ListManager<class Job>::undo_checkout - invalid undo_checkout, item 7",
         CopyAfter::destroyed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A job the list never handed out. It is remembered under a second name because the call
        // may clear the pointer it is given.
        Job* stranger = new Job(L"stranger");
        Job* copy = stranger;
        EXPECT_EQ(test_support::expect_error<osl_logic_error>([&] { c.misuse(copy); }), c.text);
        if (c.copy == CopyAfter::destroyed) {
            EXPECT_EQ(copy, nullptr) << "the caller's pointer is cleared";
        } else {
            EXPECT_EQ(copy, stranger);
            delete copy;
        }
        // Items 7 and 8 plus the held copy make 3. The stranger is gone by now in either case,
        // destroyed by the list or deleted just above.
        EXPECT_EQ(Job::live, 3) << "the two items and the held copy, nothing else";
        EXPECT_EQ(list_.get_order(), (std::vector<int32_t>{7, 8}));
        EXPECT_EQ(name_of(7), L"held");
        EXPECT_TRUE(received().empty());
    }
    // The real check-out has survived every refusal and can still be ended with its own copy.
    list_.undo_checkout(7, held);
}

TEST(ListManagerErrors, AddingAPresentIdDestroysTheNewItemAndNamesTheType) {
    ListManager<Job> jobs;
    jobs.add(3, new Job(L"first"));
    // The new job exists only as the argument, so nobody but the list can destroy it when the id
    // is taken. The count of 1 below proves that it does.
    EXPECT_EQ(test_support::expect_error<osl_logic_error>([&] { jobs.add(3, new Job(L"second")); }),
              L"ListManager<class Job>::add - item 3 already in list");
    EXPECT_EQ(Job::live, 1);
    jobs.clear();

    ListManager<Printer> printers;
    printers.add(3, new Printer);
    EXPECT_EQ(test_support::expect_error<osl_logic_error>([&] { printers.add(3, new Printer); }),
              L"ListManager<class Printer>::add - item 3 already in list");
    printers.clear();
}

// Destroying a pointer the list still holds would leave it dangling: the
// check-out of item 1 must still end cleanly after item 2 refused it.
TEST_F(ListManagerTest, ARejectedCheckinOfAnotherItemsCopyLeavesThatCopyAlone) {
    list_.add(1, new Job(L"one"));
    list_.add(2, new Job(L"two"));
    Job* one = list_.checkout(1);
    Job* two = list_.checkout(2);
    // A second pointer to the copy, so that the test can tell whether checkin cleared its argument
    // and still reach the copy as "one".
    Job* wrong = one;
    // Unlike a stranger's copy, this one is known to the list as the copy of item 1, so it is
    // refused without being destroyed.
    EXPECT_THROW(list_.checkin(2, wrong), osl_logic_error);
    EXPECT_EQ(wrong, one) << "still checked out under 1";
    one->name = L"one, edited";
    list_.checkin(1, one);
    list_.checkin(2, two);
    EXPECT_EQ(name_of(1), L"one, edited");
}

// A handle that goes while it holds its copy gives it back as undo_checkout
// does; the operations that take it leave it empty.
TEST_F(ListManagerTest, AHandleGivesItsCopyBackWhicheverWayItGoes) {
    list_.add(1, new Job(L"one"));
    list_.add(2, new Job(L"two"));
    received();
    {
        // The handle lives only in this block. Its destructor undoes the check-out, so the new
        // name is lost and no message is sent.
        ListCheckout<Job> dropped = list_.checkout_handle(1);
        ASSERT_TRUE(dropped);
        EXPECT_FALSE(list_.checkout_handle(1)) << "an empty handle: checked out already";
        dropped->name = L"never published";
    }
    try {
        // Unwinding destroys the handle too, so a failure between check-out and check-in cannot
        // leave the item locked.
        ListCheckout<Job> unwound = list_.checkout_handle(1);
        throw osl_runtime_error(L"failure while holding it");
    } catch (const osl_runtime_error&) {
    }
    EXPECT_EQ(name_of(1), L"one");
    EXPECT_TRUE(received().empty()) << "undone, as undo_checkout does";

    ListCheckout<Job> first = list_.checkout_handle(1);
    // The right to the copy moves along and the source becomes empty, so only one of the two gives
    // the copy back.
    ListCheckout<Job> moved = std::move(first);
    EXPECT_FALSE(first);
    ListCheckout<Job> replaced = list_.checkout_handle(2);
    replaced = std::move(moved); // what replaced held goes back first
    // This handle is a temporary that gives item 2 back at the end of the statement; otherwise the
    // removal further down would get an empty handle.
    EXPECT_TRUE(list_.checkout_handle(2)) << "item 2 is free again";
    replaced->name = L"one, edited";
    // Takes the handle by reference and leaves it filled, while checkin below takes it over and
    // leaves it empty.
    list_.update(replaced);
    EXPECT_TRUE(replaced) << "update keeps the check-out";
    list_.checkin(std::move(replaced));
    EXPECT_FALSE(replaced);
    EXPECT_EQ(name_of(1), L"one, edited");
    // The handle proves the right to remove, as the address of the copy does in the pointer form.
    list_.remove(list_.checkout_handle(2));
    EXPECT_EQ(list_.get_order(), std::vector<int32_t>{1});
    EXPECT_EQ(received(), (Strings{"change 1", "change 1", "remove 2"}));
}

// A handle's copy is destroyed once, by the list, whatever became of its item;
// a handle of another list is refused and goes back to its own.
TEST_F(ListManagerTest, AHandleWhoseItemWentOrOfAnotherListIsRefusedWithoutALeak) {
    list_.add(1, new Job(L"one"));
    ListCheckout<Job> orphan = list_.checkout_handle(1);
    // Takes the item away behind the handle's back. remove would refuse a checked-out item, so the
    // item is deleted by hand and its entry erased; erase_id does not destroy the item itself.
    const auto drop_item = [&] {
        delete list_.find_id(1).item;
        list_.erase_id(1);
    };
    drop_item();
    EXPECT_EQ(
        test_support::expect_error<osl_logic_error>([&] { list_.checkin(std::move(orphan)); }),
        L"ListManager<class Job>::find_id - item 1 not found");
    // The item went in drop_item and the copy in the refused checkin. A copy missed there would
    // leave 1.
    EXPECT_EQ(Job::live, 0);
    list_.add(1, new Job(L"again"));
    {
        // Here nothing is called on the list: the handle's destructor itself meets the missing
        // item and has to destroy the copy without raising an error.
        ListCheckout<Job> left = list_.checkout_handle(1);
        drop_item();
    }
    EXPECT_EQ(Job::live, 0) << "dropped after its item went";

    ListManager<Job> other;
    // Both lists get an item 5, so the id alone would pass and only the copy shows that the handle
    // belongs elsewhere.
    other.add(5, new Job(L"other's"));
    list_.add(5, new Job(L"mine"));
    const struct {
        const char* name;
        // Takes the handle by value, so the handle in the loop is already empty when the list
        // refuses, and giving the copy back no longer depends on the caller.
        std::function<void(ListCheckout<Job>)> give;
        std::wstring text;
    } cases[] = {
        {"checkin", [&](ListCheckout<Job> c) { list_.checkin(std::move(c)); },
         L"ListManager<class Job>::update - invalid checkin, item 5"},
        {"undo", [&](ListCheckout<Job> c) { list_.undo_checkout(std::move(c)); },
         L"ListManager<class Job>::undo_checkout - invalid undo_checkout, item 5"},
        {"remove", [&](ListCheckout<Job> c) { list_.remove(std::move(c)); },
         L"ListManager<class Job>::remove - cannot remove locked item 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListCheckout<Job> foreign = other.checkout_handle(5);
        EXPECT_EQ(test_support::expect_error<osl_logic_error>([&] { c.give(std::move(foreign)); }),
                  c.text);
        // Only a copy that really went back lets item 5 be checked out again. The temporary handle
        // returns it at once, ready for the next case.
        EXPECT_TRUE(other.checkout_handle(5)) << "back in its own list";
        EXPECT_EQ(name_of(5), L"mine");
    }
    // An empty handle carries the id 0, which is the number the error names.
    EXPECT_EQ(
        test_support::expect_error<osl_logic_error>([&] { list_.remove(ListCheckout<Job>()); }),
        L"ListManager<class Job>::remove - cannot remove locked item 0")
        << "an empty handle holds no right to remove";
    other.clear();
}

TEST_F(ListManagerTest, ReorderingNothingAndClearingSendNoMessage) {
    list_.add(1, new Job(L"one"));
    list_.add(2, new Job(L"two"));
    list_.add(3, new Job(L"three"));
    received();
    // Item 1 is in front already and 99 is not in the list. Both calls change nothing, so neither
    // raises an error or sends a message.
    list_.move_to_front(1);
    list_.move_to_front(99);
    EXPECT_TRUE(received().empty());
    // Only item 3 moves; the others keep their order behind it, so 1, 2, 3 becomes 3, 1, 2.
    list_.move_to_front(3);
    EXPECT_EQ(list_.get_order(), (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(received(), Strings{"reorder"});

    list_.checkout(2); // clear destroys the checked-out copy too
    list_.clear();
    EXPECT_EQ(Job::live, 0);
    EXPECT_TRUE(list_.get_order().empty());
    // The list is usable after clear, but a listener has to be added again to hear of this item.
    list_.add(4, new Job(L"four"));
    EXPECT_TRUE(received().empty()) << "clear sends nothing and drops the listeners";
}

// Every announced change moves the change marker past the seen one; an undone
// check-out, a reorder of nothing and a change without listeners are told
// apart the same way the listeners see them.
TEST_F(ListManagerTest, MarkSeenTakesTheChangesSoFarAsSeen) {
    EXPECT_FALSE(list_.changed_since_seen());
    list_.add(1, new Job(L"one"));
    EXPECT_TRUE(list_.changed_since_seen());
    list_.mark_seen();
    EXPECT_FALSE(list_.changed_since_seen());

    // None of these steps announces a change: the check-out is undone, and item 1 is in front
    // already.
    Job* copy = list_.checkout(1);
    list_.undo_checkout(1, copy);
    list_.move_to_front(1);
    EXPECT_FALSE(list_.changed_since_seen()) << "nothing was announced";

    list_.remove_listeners();
    copy = list_.checkout(1);
    // The copy goes back unedited and still counts: the list goes by the check-in and does not
    // compare contents.
    list_.checkin(1, copy);
    EXPECT_TRUE(list_.changed_since_seen()) << "a change counts without listeners too";
    list_.mark_seen();
    EXPECT_FALSE(list_.changed_since_seen());
}

// Without the list lock both threads could find the item free and both get a
// copy (and ThreadSanitizer reports the race).
TEST_F(ListManagerTest, TwoThreadsCheckingOutOneItemGetOneCopyBetweenThem) {
    list_.remove_listeners();
    list_.add(1, new Job(L"contested"));
    for (int round = 0; round < 200; ++round) {
        // Holds both threads until the other has arrived, so that they reach checkout as close
        // together as possible. A latch cannot be used twice, hence a new one in each round.
        std::latch start(2);
        Job* got[2] = {nullptr, nullptr};
        auto take = [&](int i) {
            start.arrive_and_wait();
            // Each thread writes its own element and the test reads them only after both joins, so
            // the list is the only thing they contend for.
            got[i] = list_.checkout(1);
        };
        std::thread a(take, 0), b(take, 1);
        a.join();
        b.join();
        ASSERT_EQ((got[0] != nullptr) + (got[1] != nullptr), 1) << "round " << round;
        Job* winner = got[0] ? got[0] : got[1];
        // Frees the item for the next round; without this both threads would get null from the
        // second round on.
        list_.undo_checkout(1, winner);
    }
}

class ListRead : public ListManagerTest {
protected:
    // One test compares the error raised at the end of the data with get_text, so the texts must
    // be open before it runs.
    void SetUp() override { archive_test::open_english_texts(); }
};

TEST_F(ListRead, ASavedListReadsBackWithoutItsDamagedRecords) {
    test_support::TempFolder folder;
    const auto path = (folder / "jlist.dat").wstring();
    {
        // Opened with false for writing. The block ends the archive's life before the same file is
        // opened with true for reading.
        Archive archive(path, false);
        // The saved form is a count followed by that many pairs of id and record.
        archive << int32_t(4);
        archive << int32_t(5);
        Job(L"five").write(archive);
        archive << int32_t(6);
        // The marker 0 makes the constructor of Job throw. The record is otherwise complete, so
        // reading can go on with the id after it.
        Job(L"six, damaged").write(archive, 0);
        archive << int32_t(5); // a duplicate id
        Job(L"five again").write(archive);
        archive << int32_t(2);
        Job(L"two").write(archive);
    }
    Archive archive(path, true);
    ListReadReport report;
    list_.read(archive, report);
    // The dropped records were read to their end as well; otherwise data would be left over or the
    // last item lost.
    EXPECT_TRUE(archive.at_end());
    EXPECT_EQ(report.claimed, 4);
    // Of the four claimed, 6 falls out as damaged and the second 5 as a duplicate. The first 5
    // wins, as its name shows below.
    EXPECT_EQ(report.added, 2);
    EXPECT_FALSE(report.cut_short);
    EXPECT_TRUE(report.lost_items()) << "two records were dropped";
    EXPECT_EQ(list_.get_order(), (std::vector<int32_t>{5, 2}));
    EXPECT_EQ(name_of(5), L"five");
    EXPECT_EQ(name_of(2), L"two");
    // Dropped records are not announced; listeners hear only of items that entered the list.
    EXPECT_EQ(received(), (Strings{"add 5", "add 2"}));
}

TEST_F(ListRead, AListCutShortKeepsWhatWasReadAndRaisesTheEndOfData) {
    MemArchive writer;
    writer << int32_t(0x7FFFFFFF); // a count no memory could reserve for
    // One complete record follows the huge count, so the data ends where the second id should be.
    writer << int32_t(1);
    Job(L"one").write(writer);
    MemArchive::Block block;
    uint32_t length = 0;
    // Hands the written bytes over together with their length, and the reader then takes over the
    // block.
    writer.detach(block, length);
    MemArchive reader(std::move(block), length);
    ListReadReport report;
    // The report is filled in as reading goes along, so it can be used even though read ends with
    // an error.
    EXPECT_EQ(test_support::expect_error<osl_runtime_error>([&] { list_.read(reader, report); }),
              get_text(0x70006));
    // Nothing is rolled back: the item read before the data ran out stays in the list.
    EXPECT_EQ(list_.get_order(), std::vector<int32_t>{1});
    EXPECT_TRUE(report.cut_short);
    EXPECT_EQ(report.added, 1);
    EXPECT_TRUE(report.lost_items());
}

} // namespace
