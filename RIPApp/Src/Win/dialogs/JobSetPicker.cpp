/*
 * Routes the request to load a job set through one replaceable function object. pick_job_set calls
 * whatever picker() holds, which is built_in_picker until set_job_set_picker swaps it; the
 * built-in one lets the user choose a file name in a modal box and loads that set into the
 * caller's settings.
 */
#include "Win/dialogs/JobSetPicker.h"

#include "Win/layer/ComboBox.h"
#include "Win/layer/Dialog.h"
#include "jobs/NamedJobSet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace {

constexpr int set_list = 1001;

// The named job sets by file name, one to choose.
class NamedSetChooser : public ui::Dialog {
public:
    explicit NamedSetChooser(QWidget* owner) : ui::Dialog(owner) {
        setWindowTitle(QStringLiteral("Load Job Set"));
        auto* list = new ui::ComboBox(this, {true, false});
        list->setMinimumWidth(260);
        add_control(set_list, list);
        auto* buttons = new QDialogButtonBox(this);
        add_control(ui::id_ok, buttons->addButton(QDialogButtonBox::Ok));
        add_control(ui::id_cancel, buttons->addButton(QDialogButtonBox::Cancel));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(list);
        layout->addWidget(buttons);
        std::vector<std::wstring> names;
        NamedJobSet::list(names);
        for (const std::wstring& name : names)
            controls().add_item(set_list, name);
        // With no sets nothing is selected and OK is disabled, which leaves Cancel as the way out;
        // otherwise the first set is preselected.
        controls().set_selection(set_list, names.empty() ? -1 : 0);
        controls().enable(ui::id_ok, !names.empty());
    }
    std::wstring chosen;

protected:
    void do_data_exchange(ui::DataExchange& dx) override { dx.combo_text(set_list, chosen); }
};

bool built_in_picker(QWidget* owner, JobSettings& settings) {
    NamedSetChooser chooser(owner);
    // The settings are not touched unless OK was pressed with a name chosen.
    if (chooser.do_modal() != ui::id_ok || chooser.chosen.empty())
        return false;
    return NamedJobSet::load(chooser.chosen, settings);
}

JobSetPicker& picker() {
    // Built on the first call, so it is ready whether a picker is set or used first.
    static JobSetPicker current = built_in_picker;
    return current;
}

} // namespace

JobSetPicker set_job_set_picker(JobSetPicker p) {
    // Calling an empty std::function throws, so an empty p is replaced by the built-in picker and
    // the stored one can be called at any time.
    return std::exchange(picker(), p ? std::move(p) : JobSetPicker(built_in_picker));
}

bool pick_job_set(QWidget* owner, JobSettings& settings) {
    return picker()(owner, settings);
}
