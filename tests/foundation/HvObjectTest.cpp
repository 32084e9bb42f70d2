/*
 * Checks the reference counting of HvObject, the interface lookup of the message framework's
 * classes, and the InterfacePtr that holds references for its user. An object starts with one
 * reference, its creator's, and the release that brings the count to zero destroys it. A
 * successful lookup adds a reference that the caller must give back. The tests read the count
 * after each step, and a probe class reports its own destruction through flags owned by the test.
 */
#include "foundation/HvObject.h"

#include "Win/platform/WinMessageQueueDest.h"
#include "foundation/InterfacePtr.h"
#include "foundation/MessageQueue.h"
#include "support/ScriptedStage.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using test_support::ScriptedStage;

// A plain counted class that tells the test when it is destroyed and, when
// asked to, whether a given holder was already empty by then.
class Probe : public IHvUnknown {
public:
    // The flags and the watched holder are written or read in the destructor, so they must outlive
    // the object. Whoever passes a holder to watch must pass the second flag too, as it is then
    // written without a check.
    explicit Probe(bool* destroyed, InterfacePtr<IHvUnknown>* watched = nullptr,
                   bool* watched_was_empty = nullptr)
        : destroyed_(destroyed), watched_(watched), watched_was_empty_(watched_was_empty) {}
    virtual ~Probe() {
        *destroyed_ = true;
        // Runs inside the last release, so it sees the holder exactly as code called during
        // destruction would.
        if (watched_ != nullptr)
            *watched_was_empty_ = watched_->get() == nullptr;
    }
    void* find_interface(const char* const& name) {
        return is_unknown_interface(name) ? static_cast<IHvUnknown*>(this) : nullptr;
    }

private:
    bool* destroyed_;
    InterfacePtr<IHvUnknown>* watched_;
    bool* watched_was_empty_;
};

TEST(HvObject, StartsWithTheCreatorsReferenceAndTheLastReleaseDestroys) {
    bool destroyed = false;
    auto* object = new HvObject<Probe>(&destroyed);
    EXPECT_EQ(object->reference_count(), 1);
    object->AddRef();
    object->Release();
    // The count went 1, 2, 1, so the creator's reference still keeps the object alive.
    EXPECT_FALSE(destroyed);
    object->Release();
    EXPECT_TRUE(destroyed);
}

TEST(HvObject, CountsStayExactWhenManyThreadsAddAndDropReferences) {
    bool destroyed = false;
    auto* object = new HvObject<Probe>(&destroyed);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([object] {
            // Each of the 8 threads adds and drops 20000 references. With a count that is not
            // atomic some of these steps would be lost, leaving a number other than 1 or
            // destroying the object early. The creator's reference keeps the true count from
            // reaching zero meanwhile.
            for (int i = 0; i < 20000; ++i) {
                object->AddRef();
                object->Release();
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(object->reference_count(), 1);
    EXPECT_FALSE(destroyed);
    object->Release();
    EXPECT_TRUE(destroyed);
}

// Every object of the message framework answers its fixed list of names.
TEST(HvObject, EachClassAnswersItsOwnNamesWithTheRightFace) {
    auto* stage = new HvObject<ScriptedStage>(ScriptedStage::pass_everything);
    auto* queue = new HvObject<MessageQueue>(4);
    auto* ui = new HvObject<WinMessageQueueDest>();

    // A lookup answers with an untyped pointer, so the expected address must come from a cast to
    // the exact interface first. The queue has two interface bases at different addresses, and
    // mixing them up would call through the wrong one.
    void* stage_face = static_cast<IPoG*>(stage);
    void* queue_source = static_cast<IMessageSource*>(queue);
    void* queue_dest = static_cast<IMessageDest*>(queue);
    void* ui_face = static_cast<IMessageDest*>(ui);
    // Same letters at another address. Its refusal shows that this one name is recognised by its
    // address and not by its text.
    const char foreign_unknown[] = "IHvUnknown"; // another module's copy of the name

    struct Case {
        const char* what;
        IHvUnknown* object;
        const char* name;
        void* expected; // null: refused
    };
    const Case cases[] = {
        {"stage IHvUnknown", stage, IHvUnknown::interface_name, stage_face},
        {"stage IPoG", stage, "IPoG", stage_face},
        {"stage IRunnable", stage, "IRunnable", stage_face},
        {"stage IMessageDest", stage, "IMessageDest", nullptr},
        {"stage lower-case name", stage, "ipog", nullptr},
        {"stage foreign IHvUnknown", stage, foreign_unknown, nullptr},
        {"queue IHvUnknown", static_cast<IMessageSource*>(queue), IHvUnknown::interface_name,
         queue_source},
        {"queue IMessageSource", static_cast<IMessageSource*>(queue), "IMessageSource",
         queue_source},
        {"queue IMessageDest", static_cast<IMessageSource*>(queue), "IMessageDest", queue_dest},
        {"queue IMessageDest through the sending face", static_cast<IMessageDest*>(queue),
         "IMessageDest", queue_dest},
        {"queue foreign IHvUnknown", static_cast<IMessageSource*>(queue), foreign_unknown, nullptr},
        {"queue IPoG", static_cast<IMessageSource*>(queue), "IPoG", nullptr},
        {"ui IHvUnknown", ui, IHvUnknown::interface_name, ui_face},
        {"ui IMessageDest", ui, "IMessageDest", ui_face},
        {"ui IMessageSource", ui, "IMessageSource", nullptr},
        {"ui foreign IHvUnknown", ui, foreign_unknown, nullptr},
        {"ui null name", ui, nullptr, nullptr},
    };
    // The interface has no way to ask for the count, so the pointer is matched to its concrete
    // object. The queue is what remains, since it may come in through either of its faces.
    auto count_of = [&](IHvUnknown* object) {
        if (object == stage)
            return stage->reference_count();
        if (object == ui)
            return ui->reference_count();
        return queue->reference_count();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t before = count_of(c.object);
        void* answer = c.object->QueryInterface(c.name);
        EXPECT_EQ(answer, c.expected);
        // A granted lookup adds exactly one reference, given back just below; a refused one must
        // leave the count alone.
        EXPECT_EQ(count_of(c.object), before + (c.expected != nullptr ? 1 : 0));
        if (answer != nullptr)
            c.object->Release();
    }
    EXPECT_NE(queue_dest, queue_source) << "the sending face is a face of its own";

    stage->Release();
    queue->Release();
    ui->Release();
}

TEST(InterfacePtr, HoldsOneReferenceWhileNotEmpty) {
    bool destroyed = false;
    auto* object = new HvObject<Probe>(&destroyed);
    {
        // Built from a plain pointer, the holder adds its own reference to the creator's: 1
        // becomes 2.
        InterfacePtr<IHvUnknown> first(object);
        EXPECT_EQ(object->reference_count(), 2);
        InterfacePtr<IHvUnknown> copy(first);
        EXPECT_EQ(object->reference_count(), 3);
        copy = object; // the pointer it already holds
        EXPECT_EQ(object->reference_count(), 3);
        copy = first;
        EXPECT_EQ(object->reference_count(), 3);
        // Moving hands the reference over, so the count stays at 3 and the source is left empty.
        InterfacePtr<IHvUnknown> moved(std::move(copy));
        EXPECT_EQ(object->reference_count(), 3);
        EXPECT_EQ(copy.get(), nullptr);
        moved = nullptr;
        EXPECT_EQ(object->reference_count(), 2);
    }
    EXPECT_EQ(object->reference_count(), 1);

    // Adopting the creator's reference; dropping it destroys the object.
    InterfacePtr<IHvUnknown> adopted(object, false);
    // With false the holder takes over the creator's reference instead of adding one, so no
    // separate Release may follow.
    EXPECT_EQ(object->reference_count(), 1);
    adopted.release();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(adopted.get(), nullptr);

    InterfacePtr<IHvUnknown> empty;
    empty.release(); // nothing to do
    EXPECT_EQ(empty.get(), nullptr);
}

TEST(InterfacePtr, AssigningAnotherPointerReferencesTheNewBeforeReleasingTheOld) {
    bool first_destroyed = false, second_destroyed = false;
    auto* first = new HvObject<Probe>(&first_destroyed);
    auto* second = new HvObject<Probe>(&second_destroyed);
    InterfacePtr<IHvUnknown> holder(first, false);
    holder = second;
    EXPECT_TRUE(first_destroyed);
    // One reference is the creator's and one the holder's; both have to go before the object does.
    EXPECT_EQ(second->reference_count(), 2);
    holder.release();
    second->Release();
    EXPECT_TRUE(second_destroyed);
}

TEST(InterfacePtr, ReleaseEmptiesTheHolderBeforeTheObjectIsDestroyed) {
    bool destroyed = false, observed_empty = false;
    InterfacePtr<IHvUnknown> holder;
    // The probe watches the very holder that owns it. When release drops the only reference, the
    // destructor looks back at the holder and must find it empty, not pointing at an object half
    // destroyed.
    holder =
        InterfacePtr<IHvUnknown>(new HvObject<Probe>(&destroyed, &holder, &observed_empty), false);
    holder.release();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(observed_empty);
}

TEST(InterfacePtr, QueryAdoptsTheAnswer) {
    auto* queue = new HvObject<MessageQueue>(2);
    InterfacePtr<IMessageSource> source(queue, false);
    {
        InterfacePtr<IMessageDest> dest = source.query<IMessageDest>();
        EXPECT_EQ(dest.get(), static_cast<IMessageDest*>(queue));
        // The lookup has already added the reference, so the new holder must not add another: the
        // count is 2, not 3.
        EXPECT_EQ(queue->reference_count(), 2);
        // A refused interface gives an empty holder and takes no reference.
        EXPECT_FALSE(source.query<IPoG>());
        EXPECT_EQ(queue->reference_count(), 2);
    }
    EXPECT_EQ(queue->reference_count(), 1);
}

} // namespace
