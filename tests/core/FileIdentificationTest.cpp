// The input-type registry and file identification: the walk in name order,
// how certain, possible and refusing answers and exceptions end it, what each
// type is shown of the file, and the registry's entries as types come and go.
#include "core/FileIdentification.h"
#include "core/RIPTypeRegistry.h"
#include "core/StdRIPData.h"
#include "core/StdRIPType.h"
#include "core/contract/IHvJobInfo.h"
#include "foundation/HvObject.h"
#include "foundation/osl_exception.h"
#include "support/ExpectError.h"
#include "support/FileContents.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the data objects alive, so a test sees that a candidate was released.
class ScriptedData : public StdRIPData {
public:
    // The counter belongs to the type that made the data, so the type must outlive it. The 7 is
    // the kind that GetKind gives back, which a test below uses to recognize this data.
    ScriptedData(RIPType* type, int& alive) : StdRIPData(type, 7), alive_(alive) { ++alive_; }
    bool HasFixedSettings() override { return false; }
    void ApplyToJob(Job&) override {}

protected:
    // Protected, so the data can't be deleted directly and goes away only when its last reference
    // is released. The count then drops.
    ~ScriptedData() override { --alive_; }

private:
    int& alive_;
};

// A type that answers what it is told and remembers what it was shown.
class ScriptedType : public StdRIPType {
public:
    // Constructing a type is enough to enter it in the registry and destroying it takes it out, as
    // the tests on names below show.
    ScriptedType(const std::wstring& name, int32_t certainty, bool throws = false)
        : StdRIPType(name, L"scripted " + name), certainty_(certainty), throws_(throws) {}

    void get_file_types(std::vector<int32_t>& types) override { types.clear(); }
    void get_extensions(std::vector<std::wstring>& extensions) override { extensions.clear(); }
    // Notes the call before it throws or answers, so a test can tell a type that refused from one
    // that was never reached. The header is copied by its length, as it may be empty or hold zero
    // bytes.
    RIPTypeMatch identify(const uint8_t* header, int32_t length,
                          const std::wstring& path) override {
        ++asked;
        seen.assign(header, header + length);
        seen_path = path;
        if (throws_)
            throw osl_bad_file_error(L"refused by " + name());
        RIPTypeMatch match;
        match.certainty = certainty_;
        // Even a type without an opinion hands over data, so the walk has to judge by the
        // certainty and not by whether data is there.
        if (certainty_ != RIPTypeMatch::refuse) {
            data = new HvObject<ScriptedData>(this, alive);
            // The false makes the pointer take over the object's first reference instead of adding
            // one. The plain pointer kept in data owns nothing and may be read only while someone
            // still holds the answer.
            match.data = InterfacePtr<IHvRIPData>(data, false);
        }
        return match;
    }
    InterfacePtr<IHvRIPData> create_rip_data() override {
        return InterfacePtr<IHvRIPData>(new HvObject<ScriptedData>(this, alive), false);
    }
    InterfacePtr<IPoG> create_pipeline(InterfacePtr<IHvJobInfo>,
                                       InterfacePtr<IHvRIPData>) override {
        return {};
    }

    // Adds up over all identifications in the type's life, while what was seen is replaced at each
    // call.
    int asked = 0;
    int alive = 0;
    std::string seen;
    std::wstring seen_path;
    // The data of the last answer, for its reference count.
    HvObject<ScriptedData>* data = nullptr;

private:
    int32_t certainty_;
    bool throws_;
};

class FileIdentificationTest : public ::testing::Test {
protected:
    // The registry is shared by the whole program, so a type left behind would be asked in the
    // next test as well.
    void TearDown() override { types_.clear(); }

    // The vector holds pointers, so the returned reference stays good as more types are added,
    // until that type is popped or the vector is cleared.
    ScriptedType& add(const std::wstring& name, int32_t certainty, bool throws = false) {
        types_.push_back(std::make_unique<ScriptedType>(name, certainty, throws));
        return *types_.back();
    }
    // Writes to the same path at each call, so only the latest contents can be identified.
    std::wstring file(const std::string& bytes) {
        const auto path = folder_ / "input.dat";
        test_support::write_file(path, bytes);
        return test_support::wide(path);
    }
    static std::wstring type_of(const InterfacePtr<IHvRIPData>& data) {
        return data ? data->GetTypeName() : L"(none)";
    }

    test_support::TempFolder folder_;
    std::vector<std::unique_ptr<ScriptedType>> types_;
};

TEST_F(FileIdentificationTest, WalkEndsAsTheAnswersSay) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::wstring, int32_t>> types; // registered in this order
        std::wstring winner;
        std::vector<int> asked; // per type, in registration order
    };
    const int32_t none = RIPTypeMatch::no_opinion, refuse = RIPTypeMatch::refuse,
                  possible = RIPTypeMatch::possible, certain = RIPTypeMatch::certain;
    // Types are registered out of name order on purpose. In the fourth case HVF sorts before
    // Unsupported and is certain, so Unsupported is never asked and the counts read 0, 1. In the
    // fifth, Zebra is asked before apple, and apple wins as the later possible answer.
    const Case cases[] = {
        {"no type has an opinion", {{L"A", none}, {L"B", none}}, L"(none)", {1, 1}},
        {"the later of two possible answers wins",
         {{L"B", possible}, {L"A", possible}},
         L"B",
         {1, 1}},
        {"a refusal ends the walk with nothing",
         {{L"A", possible}, {L"B", refuse}, {L"C", certain}},
         L"(none)",
         {1, 1, 0}},
        {"a certain answer ends the walk",
         {{L"Unsupported", none}, {L"HVF", certain}},
         L"HVF",
         {0, 1}},
        {"uppercase sorts before lowercase",
         {{L"apple", possible}, {L"Zebra", possible}},
         L"apple",
         {1, 1}},
        {"a prefix sorts first",
         {{L"PostScriptX", possible}, {L"PostScript", possible}},
         L"PostScriptX",
         {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the previous case's types out of the registry; otherwise they would answer too,
        // and a repeated name such as A would keep the new type out.
        types_.clear();
        for (const auto& [name, certainty] : c.types)
            add(name, certainty);
        // The returned data is a temporary that is released at the end of this statement, before
        // the next round destroys the type whose counter it uses.
        EXPECT_EQ(type_of(identify_file(file("%!PS"))), c.winner);
        for (size_t i = 0; i < types_.size(); ++i)
            EXPECT_EQ(types_[i]->asked, c.asked[i]) << "type " << i;
    }
}

TEST_F(FileIdentificationTest, EveryTypeSeesTheBytesTheFileHolds) {
    ScriptedType& first = add(L"A", RIPTypeMatch::no_opinion);
    ScriptedType& second = add(L"B", RIPTypeMatch::no_opinion);
    // Marks both sides of the 4096-byte limit: y is the last byte a type may see and z the first
    // it may not. One byte too few loses y, one too many shows z.
    std::string big(5000, 'x');
    big[4095] = 'y';
    big[4096] = 'z';
    for (const std::string& bytes : {std::string(), std::string("%!"), big}) {
        SCOPED_TRACE(bytes.size());
        const std::wstring path = file(bytes);
        identify_file(path);
        // For the empty and the two-byte file substr gives the whole contents, so the expected
        // header is no longer than the file.
        const std::string expected = bytes.substr(0, 4096);
        EXPECT_EQ(first.seen, expected);
        EXPECT_EQ(second.seen, expected);
        EXPECT_EQ(second.seen_path, path);
    }
}

// The exception of a later type wins over an earlier possible answer, whose
// data is released.
TEST_F(FileIdentificationTest, ExceptionReachesTheCallerAndReleasesTheCandidate) {
    // A sorts before Unsupported, so its data is already held as the candidate when the exception
    // comes.
    ScriptedType& possible = add(L"A", RIPTypeMatch::possible);
    add(L"Unsupported", RIPTypeMatch::no_opinion, true);
    EXPECT_EQ(
        test_support::expect_error<osl_bad_file_error>([&] { identify_file(file("GIF89a")); }),
        L"refused by Unsupported");
    // Shows that A did answer, so the zero below means its data was released and not that none was
    // made.
    EXPECT_EQ(possible.asked, 1);
    EXPECT_EQ(possible.alive, 0);
}

TEST_F(FileIdentificationTest, AcceptedDataHoldsOneReferenceForTheCaller) {
    ScriptedType& earlier = add(L"A", RIPTypeMatch::possible);
    ScriptedType& type = add(L"B", RIPTypeMatch::certain);
    // Released when the test body ends, before TearDown destroys the types, which the data needs
    // for its counter.
    InterfacePtr<IHvRIPData> data = identify_file(file("x"));
    ASSERT_TRUE(data);
    EXPECT_EQ(type.data->reference_count(), 1);
    EXPECT_EQ(data->GetKind(), 7);
    EXPECT_EQ(earlier.alive, 0) << "the replaced candidate is released";
}

TEST_F(FileIdentificationTest, MissingFileRaisesTheOpenError) {
    // This type would accept anything it was shown, so the zero count at the end proves that
    // opening fails before a type is asked.
    add(L"A", RIPTypeMatch::certain);
    for (const std::wstring& path : {test_support::wide(folder_ / "missing.ps"),
                                     test_support::wide(folder_ / "no folder" / "missing.ps")}) {
        test_support::expect_error<osl_sys_error>([&] { identify_file(path); },
                                                  [](const osl_sys_error& e) {
                                                      EXPECT_TRUE(e.code() == 2 || e.code() == 3)
                                                          << e.code();
                                                  });
    }
    EXPECT_EQ(types_[0]->asked, 0);
}

// Lookup heeds case and gives null for an unknown name.
TEST_F(FileIdentificationTest, NamesAreFoundExactly) {
    ScriptedType& postscript = add(L"PostScript", RIPTypeMatch::no_opinion);
    EXPECT_EQ(find_rip_type(L"PostScript"), &postscript);
    EXPECT_EQ(find_rip_type(L"postscript"), nullptr);
    EXPECT_EQ(find_rip_type(L"Retired"), nullptr);
}

// A second type of a registered name stays out, and deleting it leaves the
// first one's entry in place.
TEST_F(FileIdentificationTest, DuplicateNameNeverTakesOrRemovesTheEntry) {
    ScriptedType& first = add(L"PostScript", RIPTypeMatch::no_opinion);
    add(L"PostScript", RIPTypeMatch::no_opinion);
    EXPECT_EQ(find_rip_type(L"PostScript"), &first);
    // Removes the second type only. Its destructor must leave the entry alone although the name
    // matches, because the entry belongs to the first.
    types_.pop_back();
    EXPECT_EQ(find_rip_type(L"PostScript"), &first);
    types_.clear();
    EXPECT_EQ(find_rip_type(L"PostScript"), nullptr);
    EXPECT_TRUE(rip_type_registry().empty());
}

} // namespace
