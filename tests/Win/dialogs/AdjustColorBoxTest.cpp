// The colour target adjustment dialog over tweak files of a test folder, the
// tests' printer types and a device link and two destination profiles: the
// point and density edits, the printer, media, target and file lists, the
// graph's handles under the mouse, and the files made, saved, reopened and
// deleted, with the saves and deletes that fail told and the edits kept.

#include "PromptAnswers.h"
#include "WidgetTests.h"

#include "Win/dialogs/CAdjustColorBox.h"
#include "Win/layer/MessageBox.h"
#include "Win/layer/Profile.h"
#include "Win/views/CSinglePrompt.h"
#include "core/HalvionPrefs.h"
#include "foundation/TextCatalogue.h"
#include "support/BuildTree.h"
#include "support/CatalogueFixture.h"
#include "support/FakePrinterType.h"
#include "support/ProgramFolder.h"
#include "support/TempFolder.h"
#include "support/TestProfiles.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <deque>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;
using namespace adjust_color_id;
using Points = std::array<adjust_curve::PointValues, 4>;

// Channel indexes into Points and offsets from first_check; index 2 has no name because no test
// here edits it.
constexpr int cyan = 0, magenta = 1, black = 3;

// The edits are numbered channel by channel, five points to a channel, so point_id(black, 2) is
// first_point + 17. Point 0 is the 6% point, 2 the 50% and 3 the 75%. Nothing checks the range: a
// point of 5 would give the next channel's first edit.
int point_id(int channel, int point) {
    return first_point + 5 * channel + point;
}

// One message box the dialog raised, recorded when it was asked so that a test can check it
// afterwards, even once the dialog has closed.
struct Box {
    std::wstring text;
    std::wstring caption;
    ui::Buttons buttons;
    int default_button;
};

// A test writes tweak files, opens the dialog through run() and works its controls from inside the
// modal loop, then reads the files back. Message boxes never appear: the handler set in the
// constructor records them in boxes_ and takes the replies to questions from answers_, which a
// test fills before the step that asks.
class AdjustColorBoxTest : public widget_test::WidgetTest {
protected:
    AdjustColorBoxTest() {
        EXPECT_TRUE(test_support::open_english_catalogue());
        // The profiles and the printer type are in place before a test makes its dialog, whose
        // lists are filled from them. One device link and two paper profiles give the three
        // targets the tests expect.
        test_support::write_file(folder_.colour("ICCDeviceLinks"), "Bond Link",
                                 test_support::make_profile("Bond link", "link"));
        test_support::write_file(folder_.colour("Profiles/Destination"), "Bond Paper",
                                 test_support::make_profile("Bond paper"));
        test_support::write_file(folder_.colour("Profiles/Destination"), "Film Paper",
                                 test_support::make_profile("Film paper"));
        types_.add(test_support::make_proof_press());
        prefs_.initialize(nullptr);
        // A box with just an OK button answers itself, so a test queues replies for questions
        // alone. Yes, No and Cancel are taken from answers_ in the order the questions come.
        ui::set_message_box_handler([this](QWidget*, const std::wstring& text,
                                           const std::wstring& caption, ui::BoxStyle style) {
            boxes_.push_back({text, caption, style.buttons, style.default_button});
            if (style.buttons == ui::Buttons::ok)
                return ui::Answer::ok;
            EXPECT_FALSE(answers_.empty())
                << "no answer for " << QString::fromStdWString(text).toStdString();
            // Calling front() on an empty deque is undefined, so an unexpected question gets
            // Cancel after the failure is recorded, and the test goes on.
            if (answers_.empty())
                return ui::Answer::cancel;
            const ui::Answer answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
    }
    ~AdjustColorBoxTest() override {
        // The handler holds this, so it is taken away before the members it writes to are
        // destroyed.
        ui::set_message_box_handler({});
        // The streamed text is evaluated only when the check fails, so front() is not reached with
        // an empty list. A test must therefore take its boxes with take_boxes() before it ends,
        // even those it does not examine.
        EXPECT_TRUE(boxes_.empty()) << "a box the test did not read: "
                                    << QString::fromStdWString(boxes_.front().text).toStdString();
        EXPECT_TRUE(answers_.empty()) << "an answer no box took";
    }

    fs::path tweaks() const { return folder_.colour("ColorTargetAdjustments"); }

    // The catalogue's path of the profile with that description.
    static std::wstring profile(const std::wstring& description) {
        // Device links and destination profiles are gathered into one vector, so a target is found
        // by its description whichever kind it is. An unknown description fails the test and
        // yields an empty path.
        std::vector<RIPProfileEntry> entries;
        RIPProfiles().list_device_links(entries, L"");
        RIPProfiles().list_destination_profiles(entries, L"");
        for (const RIPProfileEntry& e : entries)
            if (e.description == description)
                return e.path;
        ADD_FAILURE() << "no profile " << QString::fromStdWString(description).toStdString();
        return {};
    }

    // What a tweak file is to hold; the defaults make a colour tweak with flat curves and no
    // density change. Points are in tenths of a percent, so 50 is 5.0.
    struct Tweak {
        int32_t kind = ColorTweak::colour_kind;
        std::wstring target = L"Bond link"; // the first target listed
        // The stored media name, not the text in the list: the dialog shows it as "Normal Bond"
        // for Proof Press 1 and as "Plain Paper" for Simple Press.
        std::wstring media = L"NormalBond";
        std::wstring printer = L"Proof Press 1";
        Points points = {};
        int32_t density = 0;
    };
    void write_tweak(const std::wstring& name, const Tweak& w) {
        ColorTweak t;
        t.reset();
        // "Bond link" is the fixture's one device link; another target is written as tied to a
        // paper profile. A further device link added to the fixture would need its own case here.
        t.type = w.target == L"Bond link" ? ColorTweak::tied_to_device_link
                                          : ColorTweak::tied_to_paper_profile;
        t.profile_name = profile(w.target);
        t.profile_description = w.target;
        t.media_name = w.media;
        t.printer_type_name = w.printer;
        t.channel_kind = w.kind;
        t.control_points = w.points;
        t.density = w.density;
        // ASSERT leaves just this function when it fails, so the calling test carries on with the
        // failure recorded.
        ASSERT_TRUE(t.save(name));
    }
    static ColorTweak read_tweak(const std::wstring& name) {
        ColorTweak t;
        t.reset();
        // A failed load is recorded but does not stop the test; the caller still gets a tweak, and
        // its own checks may then fail as well.
        EXPECT_TRUE(t.load(name)) << QString::fromStdWString(name).toStdString();
        return t;
    }

    // Runs act inside the dialog's own event loop: the watch's timer fires once do_modal has made
    // the dialog the active modal window. The watch has to stay in scope until then, because
    // dropping it cancels the action. act must close the dialog itself, since do_modal returns
    // only after that. Capturing act by reference works because it outlives the call.
    static int run(CAdjustColorBox& box, const std::function<void()>& act) {
        auto watch = widget_test::when_modal_opens([&](QWidget*) { act(); });
        return box.do_modal();
    }
    static std::vector<std::wstring> items(CAdjustColorBox& box, int id) {
        std::vector<std::wstring> texts;
        for (int i = 0; i < box.controls().item_count(id); ++i)
            texts.push_back(box.controls().item_text(id, i));
        return texts;
    }
    static std::wstring shown(CAdjustColorBox& box, int id) {
        // The selection is tested first, so a list with nothing chosen gives "(none)" instead of
        // whatever text the control holds.
        return box.controls().get_selection(id) >= 0 ? box.controls().get_text(id) : L"(none)";
    }
    // Types into an edit as a user would, over what it held, and leaves it.
    static void type(CAdjustColorBox& box, int id, const char* text) {
        auto* edit = qobject_cast<QLineEdit*>(box.controls().control(id));
        edit->selectAll();
        // Backspace deletes the selected text even when the new text is empty; keyClicks with ""
        // would otherwise leave the old value standing. Key events also set the edit's modified
        // flag, which setText would clear.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromLatin1(text));
        // The dialog takes the typed value when the edit loses focus. The event is sent straight
        // to the edit, so this does not depend on which widget really has the focus, and the value
        // is stored by the time type() returns.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    }
    // The mouse on the graph at a point of the dialog.
    static void mouse(CAdjustColorBox& box, QEvent::Type type, ui::Point at) {
        // Tests give positions in the dialog's coordinates, as the graph geometry does, while a
        // widget's mouse event carries positions relative to the widget, so the graph's own corner
        // is subtracted.
        AdjustCurveGraph& graph = box.graph();
        const QPointF local(at.x - graph.x(), at.y - graph.y());
        // The held buttons are those after the event, so a release reports none. A move reports
        // the left button as held even after a release, which leaves it to the graph to know
        // whether a drag is going on.
        QMouseEvent event(type, local, graph.mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&graph, &event);
    }
    // Hands over the boxes recorded so far and empties the list, so the next call returns just the
    // newer ones and the destructor finds none left over.
    std::vector<Box> take_boxes() { return std::exchange(boxes_, {}); }

    // Members are built in this order and destroyed in reverse, so the registry and the program
    // folder exist before the printer types and preferences and outlast them.
    test_support::ScopedRegistry registry_;
    test_support::ScopedProgramFolder folder_;
    test_support::FakePrinterTypes types_;
    HalvionPrefs prefs_;
    std::vector<Box> boxes_;
    std::deque<ui::Answer> answers_;
};

TEST_F(AdjustColorBoxTest, PointEditsTakeTypedPercentsInTheirRangesAndTheDensityItsOwn) {
    write_tweak(L"Warm.cta", {});
    CAdjustColorBox box(nullptr, true);
    run(box, [&] {
        // Loading a file into the fields must not count as an edit.
        ASSERT_FALSE(box.is_modified());
        struct Case {
            int channel, point;
            const char* typed;
            int stored;
            const wchar_t* shown;
        };
        // Values are stored in tenths, cut toward zero and then held in range. "12.04" gives 120.4
        // and so 120, "12.1" gives 121 and is held at 120, and "-0.15" gives -1.5 and so -1, not
        // -2. Point 0 has a narrower range: "-7" gives -70 and stops at -60. An empty field counts
        // as 0, and whole percents are shown without a decimal.
        const Case cases[] = {
            {cyan, 1, "12.04", 120, L"12"},      {cyan, 2, "12.1", 120, L"12"},
            {magenta, 1, "-12.5", -120, L"-12"}, {magenta, 2, "0.15", 1, L"0.1"},
            {magenta, 3, "-0.15", -1, L"-0.1"},  {cyan, 0, "-7", -60, L"-6"},
            {magenta, 0, "-5.95", -59, L"-5.9"}, {black, 4, "", 0, L"0"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            type(box, point_id(c.channel, c.point), c.typed);
            EXPECT_EQ(box.curves().values[size_t(c.channel)][size_t(c.point)], c.stored);
            EXPECT_EQ(box.controls().get_text(point_id(c.channel, c.point)), c.shown);
        }
        EXPECT_TRUE(box.is_modified());
        EXPECT_TRUE(box.controls().is_enabled(save));
        // The density is a whole number held between -20 and 20, and the field is rewritten with
        // the value kept.
        for (auto [typed, kept] : {std::pair{"25", 20}, {"-30", -20}}) {
            type(box, density_edit, typed);
            EXPECT_EQ(box.density(), kept) << typed;
            EXPECT_EQ(box.controls().get_text(density_edit), std::to_wstring(kept));
        }

        // Not a number: the field's complaint, and the value stays.
        auto* edit = qobject_cast<QLineEdit*>(box.controls().control(point_id(black, 2)));
        // The text is set directly, without key events, so that the field holds something that is
        // not a number. setText clears the modified flag, hence setModified, which makes the field
        // look edited by the user when focus leaves it.
        edit->setText(QStringLiteral("1-"));
        edit->setModified(true);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
        EXPECT_EQ(take_boxes().size(), 1u);
        EXPECT_EQ(box.curves().values[black][2], 0);
        // With a number back in the field, the close below raises a single box, the question
        // whether to save.
        edit->setText(QStringLiteral("3"));

        answers_ = {ui::Answer::no};
        box.controls().click(ui::id_ok);
    });
    const std::vector<Box> asked = take_boxes();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, format_text1(1, L"Warm.cta"));
    // The file was written with flat curves, so equal points show that none of the edits above
    // reached it.
    EXPECT_EQ(read_tweak(L"Warm.cta").control_points, Points{}) << "No saves nothing";
}

TEST_F(AdjustColorBoxTest, OnePrinterTypeIsALabelSeveralAListAndNoneAnEmptyList) {
    write_tweak(L"Warm.cta", {});
    {
        SCOPED_TRACE("one type");
        CAdjustColorBox box(nullptr, true);
        run(box, [&] {
            EXPECT_TRUE(box.controls().is_shown(printer_label));
            EXPECT_FALSE(box.controls().is_shown(printer_list));
            // A lone printer type leaves nothing to choose, so its name stands in the label and
            // the list is hidden.
            EXPECT_EQ(box.controls().get_text(printer_label), L"Proof Press 1");
            EXPECT_EQ(items(box, media_list),
                      (std::vector<std::wstring>{L"Cover Stock", L"Heavyweight Bond",
                                                 L"Normal Bond", L"Transparency"}));
            EXPECT_EQ(items(box, target_list),
                      (std::vector<std::wstring>{L"Bond link", L"Bond paper", L"Film paper"}));
            box.controls().click(ui::id_ok);
        });
    }
    // The type joins the fixture's own set, so Proof Press 1 is still registered and remains the
    // first choice.
    types_.add(test_support::make_simple_press());
    {
        SCOPED_TRACE("two types: choosing the second lists its media");
        CAdjustColorBox box(nullptr, true);
        run(box, [&] {
            EXPECT_FALSE(box.controls().is_shown(printer_label));
            EXPECT_TRUE(box.controls().is_shown(printer_list));
            EXPECT_EQ(items(box, printer_list),
                      (std::vector<std::wstring>{L"Proof Press 1", L"Simple Press"}));
            EXPECT_EQ(shown(box, printer_list), L"Proof Press 1");
            // Changing the type fills the media list anew and selects its first entry; a media
            // name of the former type does not stay behind.
            EXPECT_TRUE(box.controls().choose_text(printer_list, L"Simple Press"));
            EXPECT_EQ(box.current_printer_type(), L"Simple Press");
            EXPECT_EQ(items(box, media_list), (std::vector<std::wstring>{L"Film", L"Plain Paper"}));
            EXPECT_EQ(shown(box, media_list), L"Film");
            box.controls().click(ui::id_ok);
        });
    }
    {
        SCOPED_TRACE("no type registered: nothing to choose, the files still open and save");
        // While this empty set lives, the dialog finds no printer types, though types_ still holds
        // two. It goes at the end of the block.
        const test_support::FakePrinterTypes none;
        CAdjustColorBox box(nullptr, true);
        run(box, [&] {
            EXPECT_TRUE(box.controls().is_shown(printer_list));
            EXPECT_FALSE(box.controls().is_enabled(printer_list));
            EXPECT_EQ(box.controls().item_count(printer_list), 0);
            EXPECT_EQ(box.controls().item_count(media_list), 0);
            EXPECT_EQ(box.current_printer_type(), L"");
            // Warm.cta names Proof Press 1, so a file is listed even though its printer type is
            // not registered.
            EXPECT_EQ(items(box, file_list), std::vector<std::wstring>{L"Warm.cta"});
            type(box, point_id(black, 2), "4");
            box.controls().click(save);
            box.controls().click(ui::id_ok);
        });
        const ColorTweak saved = read_tweak(L"Warm.cta");
        // Save writes the dialog's present choices along with the curves. With no printer or media
        // to choose, both names become empty in place of the "Proof Press 1" and "NormalBond" the
        // file held.
        EXPECT_EQ(saved.control_points[black][2], 40);
        EXPECT_EQ(saved.printer_type_name, L"");
        EXPECT_EQ(saved.media_name, L"");
    }
}

TEST_F(AdjustColorBoxTest, TheLastTweakPreselectsItsPrinterMediaAndTarget) {
    types_.add(test_support::make_simple_press());
    Tweak film;
    film.printer = L"Simple Press";
    film.target = L"Film paper";
    film.points[black] = {0, 0, 50, 0, 0};
    write_tweak(L"Film.cta", film);
    // A second file for the same target that comes ahead of Film.cta in the list, so finding
    // Film.cta selected below shows that the last used name decided it and not the list order.
    write_tweak(L"Another film.cta", film);
    write_tweak(L"Bond.cta", {});
    struct Case {
        const char* name;
        const wchar_t* last;
        const wchar_t *printer, *media, *target, *file;
        int k50;
    };
    // When the last file is gone, the media is the first listed, "Cover Stock", although Bond.cta,
    // the file then opened, holds "NormalBond": the choices come from the last used tweak, not
    // from whichever file ends up shown.
    const Case cases[] = {
        {"the last file is there", L"Film.cta", L"Simple Press", L"Plain Paper", L"Film paper",
         L"Film.cta", 50},
        {"it is gone: the first of everything", L"Gone.cta", L"Proof Press 1", L"Cover Stock",
         L"Bond link", L"Bond.cta", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the dialog is made, so that it finds the name when it picks its first
        // selections.
        prefs_.set_last_color_tweak(c.last);
        CAdjustColorBox box(nullptr, true);
        run(box, [&] {
            EXPECT_EQ(shown(box, printer_list), c.printer);
            EXPECT_EQ(shown(box, media_list), c.media);
            EXPECT_EQ(shown(box, target_list), c.target);
            EXPECT_EQ(shown(box, file_list), c.file);
            EXPECT_EQ(box.curves().values[black][2], c.k50);
            box.controls().click(ui::id_ok);
        });
    }
    // With the Film paper target chosen the files made for it are listed, the
    // first of them shown when the last one is not among them; the last one
    // is found in the list without case or blanks around it.
    prefs_.set_last_color_tweak(L" bond.CTA ");
    CAdjustColorBox box(nullptr, true);
    run(box, [&] {
        // The file list follows the target. Bond.cta belongs to the Bond link target and so drops
        // out here, which leaves the last used file missing from the list.
        EXPECT_TRUE(box.controls().choose_text(target_list, L"Film paper"));
        EXPECT_EQ(items(box, file_list),
                  (std::vector<std::wstring>{L"Another film.cta", L"Film.cta"}));
        EXPECT_EQ(shown(box, file_list), L"Another film.cta");
        EXPECT_TRUE(box.controls().choose_text(target_list, L"Bond link"));
        EXPECT_EQ(items(box, file_list), std::vector<std::wstring>{L"Bond.cta"});
        EXPECT_EQ(shown(box, file_list), L"Bond.cta");
        box.controls().click(ui::id_ok);
    });
    // Closing records the name as the list spells it, not the differently cased and padded text
    // set above.
    EXPECT_EQ(prefs_.get_last_color_tweak(), L"Bond.cta");
}

TEST_F(AdjustColorBoxTest, DraggingAHandleSetsItsPointAndTheCurveFollows) {
    // The graph has handles only when exactly one curve is shown. The check state is stored before
    // the dialog is made, so it opens with black alone.
    ui::write_profile_int(ui::settings_section, L"CheckboxStateK", 1);
    write_tweak(L"Warm.cta", {});
    CAdjustColorBox box(nullptr, true);
    run(box, [&] {
        const adjust_curve::GraphGeometry g = box.graph().graph();
        // qw and qh are quarters of the graph's width and height. Two quarters down is the zero
        // line, with +12.0 at the top edge and -12.0 at the bottom; two quarters across is the 50%
        // column.
        const int middle = g.top + 2 * g.qh;
        const auto k = [&] { return box.curves().values[black]; };
        widget_test::render(box, "adjust_color_box_colour");
        EXPECT_EQ(box.graph().handle_positions()[2], (ui::Point{g.left + 2 * g.qw, middle}));

        // The 50% handle to the top edge: +12.0, and the curve reaches it.
        mouse(box, QEvent::MouseButtonPress, {g.left + 2 * g.qw, middle});
        // The press alone takes hold of the handle and already marks the tweak modified, before
        // the mouse has moved.
        EXPECT_EQ(box.graph().dragged_point(), 2);
        EXPECT_TRUE(box.is_modified());
        mouse(box, QEvent::MouseMove, {g.left + 2 * g.qw, g.top});
        EXPECT_EQ(k()[2], 120);
        EXPECT_EQ(box.controls().get_text(point_id(black, 2)), L"12");
        adjust_curve::CorrectionTable table;
        adjust_curve::build_correction_curve(k(), table);
        // Entry 128 is the 50% point and holds the full 12.0. Entry 96 lies halfway between 64 and
        // 128, where a straight line from zero would give 6.0; 6.915 shows that the curve bends
        // between its points.
        EXPECT_FLOAT_EQ(table[128], 12.0f);
        EXPECT_NEAR(table[96], 6.915, 0.0005);
        widget_test::render(box, "adjust_color_box_dragged");
        mouse(box, QEvent::MouseMove, {g.left + 2 * g.qw, g.top - 30});
        EXPECT_EQ(k()[2], 120) << "above the graph";
        mouse(box, QEvent::MouseMove, {g.left + 2 * g.qw, g.bottom() + 30});
        EXPECT_EQ(k()[2], -120) << "below the graph";
        mouse(box, QEvent::MouseButtonRelease, {g.left + 2 * g.qw, g.bottom() + 30});
        EXPECT_EQ(box.graph().dragged_point(), -1);
        // This move still reports the left button as held, so it is the ended drag that has to
        // keep the point where it was.
        mouse(box, QEvent::MouseMove, {g.left + 2 * g.qw, g.top});
        EXPECT_EQ(k()[2], -120) << "moves after the release drag nothing";

        // The 6% handle goes no lower than -6.0.
        mouse(box, QEvent::MouseButtonPress, {g.left + g.qw / 4, middle});
        // The bottom edge stands for -12.0, but point 0 keeps the same narrower range under the
        // mouse as when typed, so it stops at -60.
        mouse(box, QEvent::MouseMove, {g.left + g.qw / 4, g.bottom()});
        EXPECT_EQ(k()[0], -60);
        mouse(box, QEvent::MouseButtonRelease, {g.left + g.qw / 4, g.bottom()});

        // Three pixels beside the 75% column, far from its handle.
        mouse(box, QEvent::MouseButtonPress, {g.left + 3 * g.qw + 3, g.top});
        mouse(box, QEvent::MouseButtonRelease, {g.left + 3 * g.qw + 3, g.top});
        EXPECT_EQ(k()[3], 120);

        // Two curves shown, or none: no handles, and a click changes nothing.
        const auto a_click_changes_nothing = [&] {
            const auto before = box.curves().values;
            mouse(box, QEvent::MouseButtonPress, {g.left + g.qw, g.top});
            mouse(box, QEvent::MouseButtonRelease, {g.left + g.qw, g.top});
            EXPECT_EQ(box.curves().values, before);
            EXPECT_EQ(box.graph().dragged_point(), -1);
        };
        // Cyan on makes two curves; cyan off and then black off leaves none. The last click on
        // black brings back the opening state, which is what gets stored when the dialog closes.
        box.controls().click(first_check + cyan);
        a_click_changes_nothing();
        box.controls().click(first_check + cyan);
        box.controls().click(first_check + black);
        a_click_changes_nothing();
        box.controls().click(first_check + black);
        answers_ = {ui::Answer::yes};
        box.controls().click(ui::id_ok);
    });
    EXPECT_EQ(take_boxes().size(), 1u);
    // Tenths again: the 6% point stopped at -60, the 50% point was last dragged below the graph to
    // -120, and the 75% point was set by the press alone to 120.
    EXPECT_EQ(read_tweak(L"Warm.cta").control_points[black],
              (adjust_curve::PointValues{-60, 0, -120, 120, 0}));
    // The fallback given to each read is the opposite of the expected value, so a state that was
    // not stored fails the check.
    EXPECT_EQ(ui::get_profile_int(ui::settings_section, L"CheckboxStateK", 0), 1);
    EXPECT_EQ(ui::get_profile_int(ui::settings_section, L"CheckboxStateC", 1), 0);
}

TEST_F(AdjustColorBoxTest, ATweakIsMadeSavedReopenedAndDeleted) {
    CAdjustColorBox box(nullptr, true);
    run(box, [&] {
        EXPECT_FALSE(box.controls().is_enabled(file_list)) << "no file yet";
        EXPECT_FALSE(box.controls().is_enabled(point_id(black, 2)));
        EXPECT_FALSE(box.controls().is_enabled(save_as));
        // The prompt comes back after each refused name. The blank one is refused silently, "a/b"
        // with a box, and "  Warm  " is accepted, trimmed and given the ".cta" ending. The
        // returned object is kept until the click has been handled, as it supplies the answers.
        const auto prompts = widget_test::answer_prompts({L"  ", L"a/b", L"  Warm  "});
        box.controls().click(new_file);
        const std::vector<Box> told = take_boxes();
        ASSERT_EQ(told.size(), 1u) << "the blank name asks again without a word";
        EXPECT_EQ(told[0].text, get_text(4));
        EXPECT_EQ(told[0].caption, get_text(5));
        EXPECT_EQ(items(box, file_list), std::vector<std::wstring>{L"Warm.cta"});
        EXPECT_EQ(box.file_text(), L"Warm.cta");
        // New only adds the name to the list and opens the fields for editing; the file first
        // appears on Save.
        EXPECT_FALSE(fs::exists(tweaks() / "Warm.cta")) << "New writes nothing";
        EXPECT_TRUE(box.controls().is_enabled(point_id(black, 2)));
        type(box, point_id(black, 2), "3.5");
        type(box, point_id(cyan, 4), "-1");
        type(box, density_edit, "7");
        box.controls().click(save);
        EXPECT_FALSE(box.is_modified());
        EXPECT_FALSE(box.controls().is_enabled(save));

        // "warm" + ".cta" is the name of a listed file, without case.
        const auto again = widget_test::answer_prompts({L"warm", std::nullopt});
        box.controls().click(save_as);
        const std::vector<Box> refused = take_boxes();
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0].text, format_text1(6, L"warm.cta"));
        EXPECT_EQ(refused[0].caption, get_text(7));
        EXPECT_EQ(items(box, file_list), std::vector<std::wstring>{L"Warm.cta"});
        box.controls().click(ui::id_ok);
    });

    ColorTweak saved = read_tweak(L"Warm.cta");
    EXPECT_EQ(saved.control_points[black][2], 35);
    EXPECT_EQ(saved.control_points[cyan][4], -10);
    EXPECT_EQ(saved.density, 7);
    EXPECT_EQ(saved.type, ColorTweak::tied_to_device_link);
    EXPECT_EQ(saved.profile_name, profile(L"Bond link"));
    EXPECT_EQ(saved.profile_description, L"Bond link");
    // Nobody chose a printer, media or target, so the new tweak carries the dialog's first
    // selections. "DUDCover" is the stored name of the medium listed as "Cover Stock".
    EXPECT_EQ(saved.media_name, L"DUDCover");
    EXPECT_EQ(saved.printer_type_name, L"Proof Press 1");
    EXPECT_EQ(saved.channel_kind, ColorTweak::colour_kind);
    EXPECT_EQ(prefs_.get_last_color_tweak(), L"Warm.cta");

    // A second dialog has none of the first one's state, so what it shows was read from the file
    // and the preferences.
    CAdjustColorBox reopened(nullptr, true);
    run(reopened, [&] {
        EXPECT_EQ(shown(reopened, file_list), L"Warm.cta");
        EXPECT_EQ(reopened.controls().get_text(point_id(black, 2)), L"3.5");
        EXPECT_EQ(reopened.controls().get_text(density_edit), L"7");
        // Two deletes, two questions: the first answer keeps the file, the second removes it.
        answers_ = {ui::Answer::no, ui::Answer::yes};
        reopened.controls().click(delete_button);
        EXPECT_TRUE(fs::exists(tweaks() / "Warm.cta")) << "No keeps the file";
        reopened.controls().click(delete_button);
        const std::vector<Box> asked = take_boxes();
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].text, format_text1(2, L"Warm.cta"));
        EXPECT_EQ(asked[0].default_button, 1) << "No is the default";
        EXPECT_FALSE(fs::exists(tweaks() / "Warm.cta"));
        // With the last file deleted the dialog returns to its state without files: an empty,
        // disabled list, disabled fields at zero and no file name. Closing then clears the
        // recorded last tweak too.
        EXPECT_EQ(reopened.controls().item_count(file_list), 0);
        EXPECT_FALSE(reopened.controls().is_enabled(file_list));
        EXPECT_FALSE(reopened.controls().is_enabled(point_id(black, 2)));
        EXPECT_EQ(reopened.controls().get_text(point_id(black, 2)), L"0");
        EXPECT_EQ(reopened.file_text(), L"");
        reopened.controls().click(ui::id_ok);
    });
    EXPECT_EQ(prefs_.get_last_color_tweak(), L"");
}

TEST_F(AdjustColorBoxTest, AFailedSaveOrDeleteIsToldAndKeepsTheEditAndTheFile) {
    write_tweak(L"Warm.cta", {});
    CAdjustColorBox box(nullptr, true);
    run(box, [&] {
        type(box, point_id(black, 1), "2");
        // A folder in the way of the file.
        fs::remove(tweaks() / "Warm.cta");
        // A folder by the file's name makes the write fail whatever permissions the tests run
        // with.
        fs::create_directory(tweaks() / "Warm.cta");
        box.controls().click(save);
        std::vector<Box> told = take_boxes();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].text, format_text1(3, L"Warm.cta"));
        // A failed save leaves the tweak modified, so Save stays enabled and the user can try
        // again or is asked on closing.
        EXPECT_TRUE(box.is_modified());
        EXPECT_TRUE(box.controls().is_enabled(save));
        EXPECT_EQ(box.controls().get_text(point_id(black, 1)), L"2");

        // Closing asks; a save that fails again keeps the dialog open.
        answers_ = {ui::Answer::yes};
        box.controls().click(ui::id_ok);
        EXPECT_EQ(take_boxes().size(), 2u);
        EXPECT_TRUE(box.isVisible());
        // remove() takes away the folder, which is empty, so the same Save now succeeds with the
        // edit that was kept, "2" stored as 20.
        fs::remove(tweaks() / "Warm.cta");
        box.controls().click(save);
        EXPECT_FALSE(box.is_modified());
        EXPECT_EQ(read_tweak(L"Warm.cta").control_points[black][1], 20);

        // On POSIX systems, removing a file needs write permission on its folder and not on the
        // file, so a refusal here depends on the delete looking at the file's own permissions. The
        // first box is the question, the second tells of the failure.
        fs::permissions(tweaks() / "Warm.cta", fs::perms::owner_read);
        answers_ = {ui::Answer::yes};
        box.controls().click(delete_button);
        told = take_boxes();
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(told[1].text, format_text1(25, L"Warm.cta"));
        // The name leaves the list only after the file is really gone, so a refused delete keeps
        // the entry selected.
        EXPECT_EQ(items(box, file_list), std::vector<std::wstring>{L"Warm.cta"});
        EXPECT_EQ(box.file_text(), L"Warm.cta");
        box.controls().click(ui::id_ok);
    });
    EXPECT_TRUE(fs::exists(tweaks() / "Warm.cta"));
}

TEST_F(AdjustColorBoxTest, ChangingFileAsksAndSavesTheEditsToTheirOwnFile) {
    write_tweak(L"A.cta", {});
    Tweak b;
    b.points[black] = {0, 10, 0, 0, 0};
    write_tweak(L"B.cta", b);
    prefs_.set_last_color_tweak(L"A.cta");
    CAdjustColorBox box(nullptr, true);
    run(box, [&] {
        type(box, point_id(black, 2), "5");
        answers_ = {ui::Answer::cancel};
        // choose_text reports that the entry was found and chosen; the dialog then asks and, on
        // Cancel, puts the selection back to A.cta with the edit still in its field.
        EXPECT_TRUE(box.controls().choose_text(file_list, L"B.cta"));
        EXPECT_EQ(shown(box, file_list), L"A.cta") << "Cancel stays";
        EXPECT_EQ(box.controls().get_text(point_id(black, 2)), L"5");
        EXPECT_TRUE(box.is_modified());

        answers_ = {ui::Answer::yes};
        // The edits have to be saved under the old name before B.cta is loaded over the fields.
        // B.cta then shows its own values: 10 as "1" at 25%, and "0" at 50% where the edit stood.
        EXPECT_TRUE(box.controls().choose_text(file_list, L"B.cta"));
        EXPECT_EQ(shown(box, file_list), L"B.cta");
        EXPECT_EQ(box.file_text(), L"B.cta");
        EXPECT_EQ(box.controls().get_text(point_id(black, 1)), L"1");
        EXPECT_EQ(box.controls().get_text(point_id(black, 2)), L"0");
        EXPECT_FALSE(box.is_modified());

        // New, then another file without a save: the name stays, no file.
        const auto prompts = widget_test::answer_prompts({L"C"});
        box.controls().click(new_file);
        EXPECT_EQ(items(box, file_list), (std::vector<std::wstring>{L"A.cta", L"B.cta", L"C.cta"}));
        // No answer is queued, so a question here would fail the test: a new tweak without edits
        // is left without asking, and its name stays in the list.
        EXPECT_TRUE(box.controls().choose_text(file_list, L"A.cta"));
        EXPECT_EQ(items(box, file_list), (std::vector<std::wstring>{L"A.cta", L"B.cta", L"C.cta"}));

        // Escape asks the same question, No the default, and records the file.
        type(box, point_id(black, 3), "1");
        answers_ = {ui::Answer::no};
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    const std::vector<Box> asked = take_boxes();
    // Three questions in order: the cancelled change of file, the accepted one, and Escape.
    // Leaving C.cta added none.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].text, format_text1(1, L"A.cta"));
    EXPECT_EQ(asked[2].buttons, ui::Buttons::yes_no_cancel);
    EXPECT_EQ(asked[2].default_button, 1);
    // The 50 comes from the save on the second change of file, and B.cta below is as it was
    // written.
    EXPECT_EQ(read_tweak(L"A.cta").control_points[black][2], 50)
        << "saved to A, where the edit was made";
    EXPECT_EQ(read_tweak(L"B.cta").control_points[black],
              (adjust_curve::PointValues{0, 10, 0, 0, 0}));
    EXPECT_FALSE(fs::exists(tweaks() / "C.cta"));
    EXPECT_EQ(prefs_.get_last_color_tweak(), L"A.cta");
}

// Grey tweaks are listed whatever target or printer type they name, so the two files differ in
// target and both name a type that is not registered. The cyan values are there to show that the
// form neither displays nor keeps them.
TEST_F(AdjustColorBoxTest, TheGrayscaleFormEditsBlackAloneInEveryGreyTweak) {
    Tweak grey;
    grey.kind = ColorTweak::grey_kind;
    grey.printer = L"Some Other Press";
    grey.media = L"Film";
    grey.points[cyan] = {10, 10, 10, 10, 10};
    grey.points[black] = {0, 0, 30, 0, 0};
    write_tweak(L"Grey A.cta", grey);
    grey.target = L"Film paper";
    write_tweak(L"Grey B.cta", grey);
    write_tweak(L"Colour.cta", {});
    // Stored as shown for the colour form; the grayscale form must still open with black alone.
    ui::write_profile_int(ui::settings_section, L"CheckboxStateC", 1);
    // The second argument chooses the form: true edits colour tweaks, false grey ones.
    CAdjustColorBox box(nullptr, false);
    run(box, [&] {
        EXPECT_EQ(box.windowTitle().toStdWString(), get_text(9));
        EXPECT_EQ(items(box, file_list), (std::vector<std::wstring>{L"Grey A.cta", L"Grey B.cta"}));
        // The controls for printer, media, target, curve choice and the colour channels are off,
        // which leaves the black points to edit.
        for (int id : {printer_list, media_list, target_list, first_check + cyan,
                       first_check + black, point_id(cyan, 0), point_id(magenta, 4)})
            EXPECT_FALSE(box.controls().is_enabled(id)) << id;
        EXPECT_TRUE(box.controls().is_enabled(point_id(black, 0)));
        EXPECT_EQ(box.curves().shown, (std::array<bool, 4>{false, false, false, true}));
        EXPECT_EQ(box.controls().get_text(point_id(cyan, 0)), L"0");
        EXPECT_EQ(box.controls().get_text(point_id(black, 2)), L"3");
        widget_test::render(box, "adjust_color_box_grayscale");
        type(box, point_id(black, 4), "-2");
        box.controls().click(save);
        box.controls().click(ui::id_ok);
    });
    const ColorTweak saved = read_tweak(L"Grey A.cta");
    // Saving writes zeros over the 10s the file held for cyan, while black keeps its 30 and gains
    // -20 from the typed "-2".
    EXPECT_EQ(saved.control_points[cyan], adjust_curve::PointValues{});
    EXPECT_EQ(saved.control_points[black], (adjust_curve::PointValues{0, 0, 30, 0, -20}));
    EXPECT_EQ(saved.channel_kind, ColorTweak::grey_kind);
    // The test stores no state for K, so reading back the fallback of 7 means that closing the
    // form wrote none.
    EXPECT_EQ(ui::get_profile_int(ui::settings_section, L"CheckboxStateK", 7), 7)
        << "the grayscale form keeps no check states";
}

} // namespace
