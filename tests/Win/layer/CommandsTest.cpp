// Commands through the window's targets in routing order, their update
// handlers, the ids of run-time menu items, and the document's hints to its
// views.

#include "Win/layer/Commands.h"
#include "Win/layer/Document.h"
#include "Win/layer/MenuTemplate.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

using ui::CommandUi;

// A target with some commands, and update handlers for some of them that
// enable, disable or check them.
class Target : public ui::ICommandTarget {
public:
    Target(std::string name, std::set<uint32_t> commands, std::map<uint32_t, bool> updates = {})
        : name_(std::move(name)), commands_(std::move(commands)), updates_(std::move(updates)) {}

    bool has_command(uint32_t id) const override { return commands_.count(id) != 0; }
    void on_command(uint32_t id) override { ran.push_back(name_ + " " + std::to_string(id)); }
    bool on_update_command(CommandUi& ui) override {
        const auto found = updates_.find(ui.id());
        if (found == updates_.end())
            return false;
        ui.enable(found->second);
        ui.set_check(found->second);
        return true;
    }

    static inline std::vector<std::string> ran;

private:
    std::string name_;
    std::set<uint32_t> commands_;
    std::map<uint32_t, bool> updates_;
};

TEST(CommandRouterTest, TheFirstTargetInRoutingOrderRunsAndUpdatesACommand) {
    // As a window routes: the view, then the document, then the frame.
    Target view("view", {32788, 32789}, {{32788, false}});
    Target document("document", {32788});
    Target frame("frame", {57665, 32781}, {{32781, true}, {32788, true}});
    ui::CommandRouter router;
    router.add_target(&view);
    router.add_target(&document);
    router.add_target(&frame);

    struct Case {
        uint32_t id;
        const char* runs; // "" when nobody has the command
        bool enabled;
        std::optional<bool> checked;
    };
    const Case cases[] = {
        {32788, "view 32788", false, false}, // the view's update handler decides over the frame's
        {32789, "view 32789", true, std::nullopt}, // no update handler: enabled, since the view has
                                                   // it
        {57665, "frame 57665", true, std::nullopt},
        {32781, "frame 32781", true, true},
        {33850, "", false, std::nullopt}, // nobody has it: disabled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Target::ran.clear();
        EXPECT_EQ(router.run(c.id), *c.runs != '\0');
        EXPECT_EQ(Target::ran,
                  *c.runs ? std::vector<std::string>{c.runs} : std::vector<std::string>{});
        CommandUi ui(c.id);
        router.update(ui);
        EXPECT_EQ(ui.enabled(), c.enabled);
        EXPECT_EQ(ui.checked(), c.checked);
    }

    router.remove_target(&view);
    Target::ran.clear();
    router.run(32788);
    EXPECT_EQ(Target::ran, std::vector<std::string>{"document 32788"});
}

TEST(MenuIdRangeTest, RunTimeItemsTakeTheRangeStartPlusTheirPosition) {
    constexpr ui::MenuIdRange printers(32856, 49);
    // Three printer types, a separator and two printers.
    EXPECT_EQ(printers.id_at(0), 32856u);
    EXPECT_EQ(printers.id_at(3), 32859u);
    EXPECT_EQ(printers.id_at(5), 32861u);
    EXPECT_TRUE(printers.has_position(48));
    EXPECT_FALSE(printers.has_position(49)) << "the 50th item would take the next range's first id";
    EXPECT_FALSE(printers.has_position(-1));
    EXPECT_TRUE(printers.contains(32904));
    EXPECT_FALSE(printers.contains(32905));
    EXPECT_FALSE(printers.contains(32855));
    EXPECT_EQ(printers.offset_of(32855), -1);
    EXPECT_EQ(printers.offset_of(32861), 5);
}

class RecordingView : public ui::IView {
public:
    explicit RecordingView(std::vector<std::pair<RecordingView*, int>>& seen) : seen_(seen) {}
    void on_update(ui::IView*, int hint) override {
        seen_.emplace_back(this, hint);
        if (on_hint)
            on_hint();
    }
    std::function<void()> on_hint;

private:
    std::vector<std::pair<RecordingView*, int>>& seen_;
};

TEST(DocumentTest, EveryViewButTheSenderGetsTheHintAndAViewThatGoesMeanwhileIsPassedOver) {
    std::vector<std::pair<RecordingView*, int>> seen;
    RecordingView a(seen), b(seen), c(seen);
    ui::Document document;
    document.add_view(&a);
    document.add_view(&b);
    document.add_view(&c);
    document.add_view(&b); // once only

    document.update_all_views(&b, 3);
    EXPECT_EQ(seen, (std::vector<std::pair<RecordingView*, int>>{{&a, 3}, {&c, 3}}));

    seen.clear();
    a.on_hint = [&] { document.remove_view(&c); }; // a closes c while it handles the hint
    document.update_all_views(nullptr, 2);
    EXPECT_EQ(seen, (std::vector<std::pair<RecordingView*, int>>{{&a, 2}, {&b, 2}}));
}

} // namespace
