// The registry of printer types: which plug-in types a build's press model
// accepts, the types that fail to build, two types of one device name, the
// lookups, and the feature ids with their dump.

#include "PrinterTypeFixture.h"

#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "printers/PrinterFeatureNames.h"

#include <set>

namespace {

using namespace printer_test;

// The test keeps its own pointers to the scripted objects, so it can read their counters after a
// load. A null entry is passed on as a null interface pointer.
std::vector<InterfacePtr<IHvPrinterType>>
objects(std::initializer_list<InterfacePtr<ScriptedTypeObject>> types) {
    std::vector<InterfacePtr<IHvPrinterType>> list;
    for (const auto& type : types)
        list.emplace_back(type.get());
    return list;
}

// The listing appends to the vector it is given, so a fresh one is used here to get the registry's
// content alone.
std::vector<std::wstring> registered_names() {
    std::vector<std::wstring> names;
    list_printer_type_names(names);
    return names;
}

// The failure of a load that registers nothing.
std::wstring load_failure(const std::string& model,
                          const std::vector<InterfacePtr<IHvPrinterType>>& types) {
    // An empty result means that the load threw nothing. Only osl_runtime_error is turned into its
    // text; any other exception leaves the helper and fails the test.
    try {
        load_printer_types(model, types);
    } catch (const osl_runtime_error& e) {
        return e.what();
    }
    return L"";
}

class PrinterTypesTest : public PrinterTypeFixture {
protected:
    // Puts the PPD in place before each test body runs, because a type whose PPD is missing does
    // not register.
    PrinterTypesTest() { install_press_ppd("DUD11x0.ppd"); }
};

TEST_F(PrinterTypesTest, TheBuildsModelDecidesWhichTypesAreAccepted) {
    struct Case {
        const char* name;
        std::string type_model;
        // What the type answers for HvIgnoreExclusive; with 1 it is accepted whatever model it
        // names.
        int32_t ignore_exclusive;
        std::string build_model;
        bool accepted;
    };
    // The comparison is exact over the whole string: "dud11x0" and "DUD11x0 Plus" are both refused
    // by a build for "DUD11x0".
    const Case cases[] = {
        {"its own model", "DUD11x0", 0, "DUD11x0", true},
        {"another model", "RedoRudar", 0, "DUD11x0", false},
        {"another model, any build", "RedoRudar", 1, "DUD11x0", true},
        {"the model in other letter case", "dud11x0", 0, "DUD11x0", false},
        {"the model with more after it", "DUD11x0 Plus", 0, "DUD11x0", false},
        {"no build model", "RedoRudar", 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto type = scripted_type();
        type->model = c.type_model;
        type->features[HvIgnoreExclusive] = c.ignore_exclusive;
        // The type is loaded alone, so refusing it leaves no type at all and the load throws text
        // 498. Beside an accepted type the refusal would be silent.
        const std::wstring failure = load_failure(c.build_model, objects({type}));
        EXPECT_EQ(failure, c.accepted ? L"" : get_text(498));
        EXPECT_EQ(find_printer_type(L"Didav DUD 11x0") != nullptr, c.accepted);
        // With no build model there is nothing to compare, so the type is accepted before its
        // feature or its model is asked for. Both counters must stay at 0.
        if (c.build_model.empty()) {
            EXPECT_EQ(type->feature_questions + type->model_questions, 0)
                << "an empty model asks nothing";
        }
        // The registry outlives a case; without this, a type accepted in one case would still be
        // found in the next.
        unload_printer_types();
    }
}

TEST_F(PrinterTypesTest, TheModelStringsComeInBuffersOfTheirLengthAndAreCutToThem) {
    auto type = scripted_type();
    // 27 characters fill the model buffer, and a plug-in writing one more
    // byte than fits without its terminator is cut there.
    type->model = "DUD11x0-with-a-long-suffix!!";
    // Guards the arithmetic of the test: a buffer of 28 holds 27 characters and the terminator, so
    // the second exclamation mark is the one that is lost.
    ASSERT_EQ(type->model.size(), 28u);
    // The build model is the same text with one exclamation mark, 27 characters. As models must
    // match exactly, the type registers only if its own model was cut to that length.
    load_printer_types("DUD11x0-with-a-long-suffix!", objects({type}));
    EXPECT_EQ(type->model_capacity_given, 28);
    EXPECT_EQ(type->second_capacity_given, 12);
    EXPECT_NE(find_printer_type(L"Didav DUD 11x0"), nullptr);
}

TEST_F(PrinterTypesTest, ATypeThatCannotBuildIsSkippedAndOnlyNoTypeAtAllFails) {
    // Files the refused names would reach outside the Plugins folder.
    std::filesystem::copy_file(plugins() / "DUD11x0.ppd", program / "DUD11x0.ppd");
    std::filesystem::create_directories(plugins() / "Sub");
    std::filesystem::copy_file(plugins() / "DUD11x0.ppd", plugins() / "Sub" / "DUD11x0.ppd");
    // A directory whose name fits the PPD pattern, so the path exists but cannot be read as a
    // file.
    std::filesystem::create_directories(plugins() / "Folder.ppd");
    write_ppd("Empty.ppd", "");
    struct Case {
        const char* name;
        std::wstring type_name;
        bool registers;
    };
    const Case cases[] = {
        {"no PPD of its name", L"Missing", false},
        {"a folder in its PPD's place", L"Folder", false},
        {"a name going up", L"../DUD11x0", false},
        {"a name going down", L"Sub/DUD11x0", false},
        {"a name with the other separator", L"Sub\\DUD11x0", false},
        {"the parent folder's name", L"..", false},
        {"an empty name", L"", false},
        // A PPD of nothing is read: every line it lacks is left out, none is an error.
        {"an empty PPD", L"Empty", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // First the type on its own: if it cannot build, nothing is registered and the load fails.
        EXPECT_EQ(load_failure("", objects({scripted_type(c.type_name)})),
                  c.registers ? L"" : get_text(498));
        unload_printer_types();
        // Then the same type ahead of a good one: the load must succeed, so one bad plug-in does
        // not cost the others their registration.
        ASSERT_EQ(load_failure("", objects({scripted_type(c.type_name), scripted_type()})), L"");
        // The empty PPD gives no device name, so its type is registered under the empty string,
        // which is listed before "Didav DUD 11x0".
        const std::vector<std::wstring> expected =
            c.registers ? std::vector<std::wstring>{L"", L"Didav DUD 11x0"}
                        : std::vector<std::wstring>{L"Didav DUD 11x0"};
        EXPECT_EQ(registered_names(), expected);
        unload_printer_types();
    }
    EXPECT_EQ(load_failure("", objects({InterfacePtr<ScriptedTypeObject>()})), get_text(498))
        << "a null object";
}

TEST_F(PrinterTypesTest, OfTwoTypesOfOneDeviceNameTheFirstStays) {
    // Both types read the same PPD and so get the same device name; only the descriptions differ,
    // which shows below which of the two was kept.
    auto first = scripted_type(L"DUD11x0", L"DUD1100");
    auto second = scripted_type(L"DUD11x0", L"DUD1150");
    load_printer_types("", objects({first, second}));
    PrinterType* type = find_printer_type(L"Didav DUD 11x0");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->get_description(), L"DUD1100");
    EXPECT_EQ(registered_names(), std::vector<std::wstring>{L"Didav DUD 11x0"})
        << "the discarded one took no entry with it";
    // The list passed to the load was a temporary and is gone by now. The count of 1 is the test's
    // own pointer; the first object has 2, the other held by its registered type until the unload.
    EXPECT_EQ(second->reference_count(), 1) << "the discarded type let its object go";
    EXPECT_EQ(first->reference_count(), 2);
    unload_printer_types();
    EXPECT_EQ(first->reference_count(), 1);
}

TEST_F(PrinterTypesTest, LookupsAreExactAndTheJobModelSeesTheSameTypes) {
    // A second PPD gives the other type a device name of its own, so both can be registered side
    // by side.
    install_press_ppd("RedoRudar12.ppd");
    load_printer_types("",
                       objects({scripted_type(L"RedoRudar12", L"RedoRudar 12"), scripted_type()}));
    EXPECT_EQ(find_printer_type(L"didav dud 11x0"), nullptr);
    EXPECT_EQ(find_printer_type(L"Didav DUD 11x0 "), nullptr);
    PrinterType* dud = find_printer_type(L"Didav DUD 11x0");
    ASSERT_NE(dud, nullptr);
    EXPECT_EQ(dud->get_name(), L"DUD11x0");
    EXPECT_EQ(dud->get_device_name(), L"Didav DUD 11x0");
    // Both lookups must return the same object, not an equal copy.
    EXPECT_EQ(find_loaded_printer_type(L"Didav DUD 11x0"), dud);

    // The entry already in the vector must survive, as the listing adds behind it. The names
    // follow in sorted order, not load order: the RedoRudar type was loaded first but comes last.
    std::vector<std::wstring> names{L"kept"};
    list_printer_type_names(names);
    EXPECT_EQ(names,
              (std::vector<std::wstring>{L"kept", L"Didav DUD 11x0", L"Reved RedoRudar 12"}));

    unload_printer_types();
    EXPECT_EQ(find_printer_type(L"Didav DUD 11x0"), nullptr);
    EXPECT_EQ(find_loaded_printer_type(L"Didav DUD 11x0"), nullptr);
    EXPECT_TRUE(registered_names().empty());
}

TEST(PrinterFeatures, TheDumpListsEveryIdOnceInItsOrder) {
    const auto features = printer_feature_names();
    ASSERT_EQ(features.size(), 40u);
    // Sets drop duplicates, so a size of 40 for each shows that no id and no name occurs twice
    // among the 40 entries.
    std::set<int32_t> ids;
    std::set<std::string> names;
    for (const PrinterFeatureName& f : features) {
        ids.insert(f.id);
        names.insert(f.name);
    }
    EXPECT_EQ(ids.size(), 40u);
    EXPECT_EQ(names.size(), 40u);

    // The values include one of several digits and a negative one, to check that numbers are
    // written in signed decimal. Ids not in the map answer 0 and must still get their line.
    const std::map<int32_t, int32_t> answers{{HvHasMoreOptions, 1},
                                             {HvIgnoreExclusive, 1},
                                             {HvCMYKPageCount, 1234},
                                             {HvGrayPageCount, -1},
                                             {HvHighSharpenAlgorithm, 5}};
    const std::string dump = format_feature_dump([&](int32_t id) {
        const auto found = answers.find(id);
        return found != answers.end() ? found->second : 0;
    });
    const std::string expected_start = "  GetFeature(HvHasMoreOptions) = 1\r\n"
                                       "  GetFeature(HvCanBeAligned) = 0\r\n"
                                       "  GetFeature(HvIgnoreExclusive) = 1\r\n"
                                       "  GetFeature(HvUsesCompression) = 0\r\n";
    const std::string expected_end = "  GetFeature(HvCMYKPageCount) = 1234\r\n"
                                     "  GetFeature(HvGrayPageCount) = -1\r\n"
                                     "  GetFeature(HvDefaultSharpening) = 0\r\n"
                                     "  GetFeature(HvLowSharpenAlgorithm) = 0\r\n"
                                     "  GetFeature(HvMediumSharpenAlgorithm) = 0\r\n"
                                     "  GetFeature(HvHighSharpenAlgorithm) = 5\r\n";
    EXPECT_EQ(dump.substr(0, expected_start.size()), expected_start);
    // Without this check a shorter dump would make the unsigned subtraction below wrap round, and
    // substr would throw instead of the test reporting a plain failure.
    ASSERT_GE(dump.size(), expected_end.size());
    EXPECT_EQ(dump.substr(dump.size() - expected_end.size()), expected_end);
    // One line feed for each feature; this covers the middle of the dump, whose text is not
    // compared.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 40);
}

TEST_F(PrinterTypesTest, ATypesFeatureDumpIsItsTypeObjectsAnswers) {
    PrinterType& type =
        load(scripted_type(L"DUD11x0", L"DUD1100", {{HvDoesDuplexing, 1}, {HvHasStapler, 2}}));
    const std::string dump = format_feature_dump([&](int32_t id) { return type.get_feature(id); });
    // The two lines are searched as one string, so they must also be neighbours in this order.
    EXPECT_NE(dump.find("  GetFeature(HvDoesDuplexing) = 1\r\n  GetFeature(HvHasStapler) = 2\r\n"),
              std::string::npos);
    EXPECT_NE(dump.find("  GetFeature(HvHasSorterStapler) = 0\r\n"), std::string::npos)
        << "an id the plug-in does not know answers 0";
}

} // namespace
