/*
 * Runs the window in which spot-colour libraries are chosen and edited. FillLibraryList turns the
 * files on disk into names_ and hands one name to SelectLibrary, which loads it into library_,
 * fills the colour list and sets the buttons. Commands that change colours work on library_, then
 * go through save_and_reselect, which writes the file and runs SelectLibrary again. The handlers
 * therefore share library_, current_ and read_only_, and rely on SelectLibrary having run first,
 * as on_init_dialog sees to. A listed name may differ from its file's name, so file access goes
 * through GetLibraryFileName.
 */
#include "Win/dialogs/CSepsDialog.h"

#include "Win/dialogs/CSepsEditor.h"
#include "Win/dialogs/JobSetNames.h"
#include "Win/layer/ComboBox.h"
#include "Win/layer/DialogTemplate.h"
#include "Win/layer/FileChooser.h"
#include "Win/layer/ListBox.h"
#include "Win/layer/MessageBox.h"
#include "Win/views/CMyColorDialog.h"
#include "Win/views/CSinglePrompt.h"
#include "colour/ColorLibrary.h"
#include "colour/ColorLibraryFolder.h"
#include "core/CRoles.h"
#include "foundation/FileNames.h"
#include "foundation/FileUtilities.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>

namespace {

using namespace seps_dialog_id;

constexpr int32_t spot_colour_right = 32;

namespace text {
// Keys into the text catalogue. Those passed to format_text1 have a name or path put into them,
// too_many_selected takes two numbers through format_text2, and the rest are used as they stand.
constexpr uint32_t copy_suffix = 900;
constexpr uint32_t new_library_prompt = 901;
constexpr uint32_t read_only = 902;
constexpr uint32_t read_only_caption = 903;
constexpr uint32_t illegal_name = 904;
constexpr uint32_t illegal_name_caption = 905;
constexpr uint32_t name_used = 906;
constexpr uint32_t name_used_caption = 907;
constexpr uint32_t delete_library = 908;
constexpr uint32_t delete_library_caption = 909;
constexpr uint32_t delete_colour = 912;
constexpr uint32_t delete_colours = 913;
constexpr uint32_t delete_colour_caption = 914;
constexpr uint32_t text_filter = 915;
constexpr uint32_t coated_name = 916;
constexpr uint32_t uncoated_name = 917;
constexpr uint32_t not_loaded = 960;
constexpr uint32_t not_saved = 961;
constexpr uint32_t not_made = 962;
constexpr uint32_t not_deleted = 963;
constexpr uint32_t not_imported = 964;
constexpr uint32_t not_exported = 965;
constexpr uint32_t copies_used_up = 966;
constexpr uint32_t too_many_selected = 967;
} // namespace text

constexpr const wchar_t* caption = L"Separation Management";

// The library file's header and where its locked word lies (big-endian).
constexpr size_t header_size = 1024;
constexpr size_t locked_word = 546;

// A colour name keeps its copy suffix and two digits within its 47 characters.
constexpr size_t copy_base_room = 45;
// The first copy carries no number and the next one gets 2. The limit must stay at two digits,
// because copy_base_room keeps just two characters free for the number: 45 + 2 = 47.
constexpr int last_copy_number = 99;
// The colour list fills in batches between repaints.
constexpr int repaint_batch = 8;
// The swatch's share of a colour entry, from its left edge, and its margin.
constexpr int swatch_width = 42;
// The margin is taken off on both sides, so the swatch is 42 - 2 * 2 = 38 pixels wide, and the
// name starts at pixel 42 of the row.
constexpr int swatch_margin = 2;

bool has_spot_colour_right() {
    return has_permission(spot_colour_right, get_roles().get_current_role());
}

bool same_without_case(const std::wstring& a, const std::wstring& b) {
    return QString::fromStdWString(a).compare(QString::fromStdWString(b), Qt::CaseInsensitive) == 0;
}

// A colour entry: its swatch, raised, in the item's colour, then its name.
class ColourEntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the whole row itself, background included, so the selection has to be painted here
    // too. The swatch colour comes from the item's Qt::UserRole data, which SelectLibrary sets;
    // the name is the item's ordinary text.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect r = option.rect;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette& p = option.palette;
        painter->save();
        painter->fillRect(r, selected ? p.color(QPalette::Highlight) : p.color(QPalette::Base));
        const QRect swatch(r.left() + swatch_margin, r.top() + swatch_margin,
                           swatch_width - 2 * swatch_margin, r.height() - 2 * swatch_margin);
        painter->fillRect(swatch, colour_from_ref(index.data(Qt::UserRole).toUInt()));
        // Light lines at the top and left and dark ones at the bottom and right give the raised
        // look. The dark pair is drawn second and so takes the two corners it shares with the
        // light pair.
        painter->setPen(p.color(QPalette::Light));
        painter->drawLine(swatch.topLeft(), swatch.topRight());
        painter->drawLine(swatch.topLeft(), swatch.bottomLeft());
        painter->setPen(p.color(QPalette::Dark));
        painter->drawLine(swatch.bottomLeft(), swatch.bottomRight());
        painter->drawLine(swatch.topRight(), swatch.bottomRight());
        painter->setPen(selected ? p.color(QPalette::HighlightedText) : p.color(QPalette::Text));
        painter->setFont(option.font);
        const QRect text_area(r.left() + swatch_width, r.top() + 1, r.width() - swatch_width,
                              r.height() - 1);
        painter->drawText(text_area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data().toString());
        painter->restore();
    }
};

} // namespace

// The role's right is asked for once, here, and kept in a const member, so a change of role while
// the dialog is open does not alter what it allows.
CSepsDialog::CSepsDialog(QWidget* parent)
    : ui::Dialog(parent), editing_right_(has_spot_colour_right()) {
    setObjectName(QStringLiteral("dialog 143"));
    setWindowTitle(QString::fromWCharArray(caption));
    lay_out();
}

CSepsDialog::~CSepsDialog() = default;

// Creates the controls at the template's positions and registers them by id; later code reaches
// most of them through controls(). The colour list is also kept in colours_, which UpdateButtons
// and SelectLibrary use without a null check, so this must run before either.
void CSepsDialog::lay_out() {
    const ui::DialogTemplate t(*this, 249, 261);
    t.label(L"Color Library:", 7, 8, 166, 8);
    add_control(library_list, t.place(new ui::ComboBox(nullptr, {false, false}), 7, 18, 166, 13));
    t.label(L"Color Separations:", 7, 38, 166, 8);
    colours_ = new ui::ListBox(nullptr, {false, true});
    // An item view does not take ownership of its delegate. Making the list the delegate's parent
    // has it destroyed along with the list.
    colours_->setItemDelegate(new ColourEntryDelegate(colours_));
    // Lets the view measure one row and use that size for the others, which saves time on long
    // libraries. It holds as long as rows differ only in text and colour, not in height.
    colours_->setUniformItemSizes(true);
    colours_->set_double_clicked([this] { OnDblclkColors(); });
    add_control(color_list, t.place(colours_, 7, 48, 166, 163));

    const struct {
        int id;
        const wchar_t* text;
        int top;
        const wchar_t* tip;
    } buttons[] = {
        {new_library, L"New Library", 18, L"Press this button to make a new color library."},
        {delete_library, L"Delete Library", 37,
         L"Press this button to delete the selected color library."},
        {import_colors, L"&Import Colors", 56,
         L"Press this button to import colors from a text file."},
        {export_colors, L"E&xport Colors", 75,
         L"Press this button to export colors to a text file."},
        {new_color, L"&New Color", 106, L"Press this button to make a new color."},
        {edit_color, L"&Edit Color", 125, L"Press this button to edit the selected color."},
        {copy_color, L"&Copy Color", 144, L"Press this button to duplicate the selected color."},
        {delete_color, L"&Delete Color", 163, L"Press this button to delete the selected color."},
        {ui::id_ok, L"Done", 194, nullptr},
    };
    for (const auto& b : buttons) {
        auto* push = new QPushButton(QString::fromWCharArray(b.text));
        if (b.tip != nullptr)
            push->setToolTip(QString::fromWCharArray(b.tip));
        add_control(b.id, t.place(push, 182, b.top, 60, 14));
    }
    static_cast<QPushButton*>(controls().control(ui::id_ok))->setDefault(true);
    auto* about = static_cast<QLabel*>(t.label(L"Library description", 7, 218, 233, 34));
    about->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    about->setWordWrap(true);
    controls().add(description, about);
}

void CSepsDialog::on_init_dialog() {
    ui::Dialog::on_init_dialog();
    library_.reset();
    FillLibraryList(L"");
    // UpdateButtons, run by the selection above, applies the same right. Edit and Export are
    // missing from this list because neither depends on it.
    if (!editing_right_)
        for (int id :
             {new_library, delete_library, import_colors, delete_color, new_color, copy_color})
            controls().enable(id, false);
}

// Works in one direction only: the description goes to its label, and nothing is read back from
// the controls.
void CSepsDialog::do_data_exchange(ui::DataExchange& dx) {
    if (dx.saving())
        return;
    // The two texts stand on lines of their own.
    std::wstring shown = description_;
    // SelectLibrary joins the two texts with a carriage return. It becomes a line feed in this
    // copy only, so description_ keeps its own form.
    std::replace(shown.begin(), shown.end(), L'\r', L'\n');
    dx.text(description, shown);
}

void CSepsDialog::on_command(int id) {
    switch (id) {
    case new_library:
        OnNewLibrary();
        break;
    case delete_library:
        OnDeleteLibrary();
        break;
    case import_colors:
        OnImportColors();
        break;
    case export_colors:
        OnExportColors();
        break;
    case new_color:
        OnNewColor();
        break;
    case edit_color:
        OnEditColor();
        break;
    case copy_color:
        OnCopyColor();
        break;
    case delete_color:
        OnDeleteColor();
        break;
    default:
        ui::Dialog::on_command(id);
    }
}

void CSepsDialog::on_selection_change(int id) {
    if (id == library_list)
        OnSelchangeLibrary();
    else if (id == color_list)
        UpdateButtons();
}

// Both ways of closing drop the library before ending the dialog, so library() is null afterwards.
// Nothing is saved here, since changes were written when they were made.
void CSepsDialog::on_ok() {
    library_.reset();
    end_dialog(ui::id_ok);
}

void CSepsDialog::on_cancel() {
    library_.reset();
    end_dialog(ui::id_cancel);
}

void CSepsDialog::tell(const std::wstring& message) {
    ui::message_box(this, message, caption, {ui::Buttons::ok, ui::Icon::warning, 0});
}

// Decides from the file name and the lock in the file's header. With the lock word at 1, a PANTONE
// name without "Bond" is hidden, one with "Bond" and "Uncoated" is uncoated, and one with "Bond"
// alone is coated. The searches are case-sensitive.
CSepsDialog::Listing CSepsDialog::CheckPantoneLibrary(const std::wstring& file_name) {
    if (file_name.find(L"PANTONE") == std::wstring::npos)
        return Listing::as_is;
    std::string path;
    get_color_library_path(file_name, path);
    std::array<char, header_size> header{};
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened, or is shorter than the 1024-byte header, is still listed under
    // its own name; a failure to load it is then told when it is selected.
    if (!in.read(header.data(), std::streamsize(header.size())))
        return Listing::as_is;
    // The high byte comes first: bytes 0, 1 give 1 and count as locked, while 1, 0 give 256 and do
    // not. The casts to uint8_t keep bytes above 127 from turning negative where char is signed.
    const unsigned word =
        unsigned(uint8_t(header[locked_word])) << 8 | uint8_t(header[locked_word + 1]);
    if (word != 1)
        return Listing::as_is;
    if (file_name.find(L"Bond") == std::wstring::npos)
        return Listing::hidden;
    return file_name.find(L"Uncoated") != std::wstring::npos ? Listing::uncoated : Listing::coated;
}

// Rebuilds the list from the folder and then selects an entry. An empty name leaves the choice to
// this method: the library used last if it is listed, otherwise the first entry.
void CSepsDialog::FillLibraryList(const std::wstring& name_to_select) {
    names_.clear();
    std::vector<std::wstring> files;
    list_color_libraries(files);
    for (const std::wstring& file : files) {
        switch (CheckPantoneLibrary(file)) {
        case Listing::as_is:
            names_.push_back(file);
            break;
        case Listing::uncoated:
            // Remembers the real file behind the display name, for GetLibraryFileName to map back.
            uncoated_file_ = file;
            names_.push_back(get_text(text::uncoated_name));
            break;
        case Listing::coated:
            coated_file_ = file;
            names_.push_back(get_text(text::coated_name));
            break;
        case Listing::hidden:
            break;
        }
    }
    // OnSelchangeLibrary uses the box's position as an index into names_, so the box must be
    // refilled whenever names_ changes, and in the same order.
    controls().clear_items(library_list);
    for (const std::wstring& name : names_)
        controls().add_item(library_list, name);

    // A copy is needed because callers may pass current_ itself, and the choice below may replace
    // the name. It stays empty when no library is listed, and SelectLibrary then shows an empty
    // dialog.
    std::wstring chosen = name_to_select;
    if (chosen.empty() && !names_.empty()) {
        // The entry's own spelling: the file is found by it.
        std::wstring last;
        get_last_color_library(last);
        const auto listed =
            std::find_if(names_.begin(), names_.end(),
                         [&](const std::wstring& name) { return same_without_case(name, last); });
        chosen = !last.empty() && listed != names_.end() ? *listed : names_.front();
    }
    SelectLibrary(chosen);
}

std::wstring CSepsDialog::GetLibraryFileName(const std::wstring& display_name) const {
    if (display_name == get_text(text::uncoated_name))
        return uncoated_file_;
    if (display_name == get_text(text::coated_name))
        return coated_file_;
    return display_name;
}

// Makes display_name the current library and brings the whole dialog into line with it. It also
// serves as the reload after a change, so it must work when the name is already current.
void CSepsDialog::SelectLibrary(const std::wstring& display_name) {
    const std::wstring file = GetLibraryFileName(display_name);
    if (!library_)
        library_ = std::make_unique<ColorLibrary>();
    library_->Clear();
    const bool loaded = library_->Load(file);
    // Set before the box's selection is moved, so that a selection notice for this same entry
    // finds the name current in OnSelchangeLibrary and does not load it a second time.
    current_ = display_name;
    set_last_color_library(file);
    controls().set_selection(library_list,
                             ui::find_item_prefix(controls(), library_list, display_name));

    const std::wstring first = widen(library_->header.description);
    const std::wstring second = widen(library_->header.notice);
    if (!first.empty() && !second.empty())
        description_ = first + L'\r' + second;
    else if (!first.empty() || !second.empty())
        description_ = first.empty() ? second : first;
    // The label is hidden when the header has neither text.
    controls().show(description, !first.empty() || !second.empty());

    colours_->reset_content();
    // Shows the emptied list at once, before the filling begins. With 20 colours there are four
    // repaints in all: this one and those ahead of colours 0, 8 and 16.
    repaint();
    ++fill_repaints_;
    int count = 0;
    for (const CustomColor& colour : library_->colors()) {
        if (count++ % repaint_batch == 0) {
            repaint();
            ++fill_repaints_;
        }
        const int at = colours_->add_string(widen(colour.name()));
        // Packs the three display bytes with the first one lowest: 255, 128, 0 gives 255 + 128 *
        // 256 = 33023. The delegate's paint unpacks it with colour_from_ref.
        const uint32_t item_colour = uint32_t(colour.display[0]) |
                                     uint32_t(colour.display[1]) << 8 |
                                     uint32_t(colour.display[2]) << 16;
        colours_->item(at)->setData(Qt::UserRole, item_colour);
    }

    std::string path;
    get_color_library_path(file, path);
    // The lock outranks the file's read-only state, so read_only_ stays false for a locked
    // library. The leading :: is needed because the member is_read_only() would otherwise hide the
    // function that takes a path.
    read_only_ = !library_->header.locked && ::is_read_only(widen(path));
    UpdateButtons();
    update_data(false);
    // Told last, when list, buttons and description already match the outcome. An empty file name
    // means that there was nothing to select, which is no failure.
    if (!loaded && !file.empty())
        tell(format_text1(text::not_loaded, display_name));
}

bool CSepsDialog::is_locked() const {
    return library_ != nullptr && library_->header.locked;
}

// Must run after a change of selection, lock, read-only state or current library, as it derives
// the buttons from all four. Edit needs exactly one selected colour but not the role's right; Copy
// needs both; Delete takes one or more. Export stays available for a read-only file but not for a
// locked one.
void CSepsDialog::UpdateButtons() {
    // Without a library there is nothing to change or to export.
    const bool shown = library_ != nullptr && !current_.empty();
    const bool editable = shown && !is_locked() && !read_only_;
    const size_t selected = colours_->selected_items().size();
    controls().enable(delete_library, editing_right_ && editable);
    controls().enable(import_colors, editing_right_ && editable);
    controls().enable(export_colors, shown && !is_locked());
    controls().enable(new_color, editing_right_ && editable);
    controls().enable(edit_color, editable && selected == 1);
    controls().enable(copy_color, editing_right_ && editable && selected == 1);
    controls().enable(delete_color, editing_right_ && editable && selected >= 1);
}

void CSepsDialog::OnNewLibrary() {
    // Asks again after an empty, illegal or used name, with a new, empty prompt. The loop ends
    // when the prompt is not confirmed, or once saving has been tried.
    for (;;) {
        CSinglePrompt prompt(this, get_text(text::new_library_prompt));
        if (prompt.do_modal() != ui::id_ok)
            return;
        const std::wstring name = trimmed_name(prompt.GetText());
        if (name.empty())
            continue;
        if (!has_legal_name_chars(name)) {
            ui::message_box(this, get_text(text::illegal_name),
                            get_text(text::illegal_name_caption),
                            {ui::Buttons::ok, ui::Icon::warning, 0});
            continue;
        }
        // File names are told apart without case, as on the platform the
        // libraries are shared with.
        std::vector<std::wstring> files;
        list_color_libraries(files);
        const bool taken = color_library_exists(name) ||
                           std::any_of(files.begin(), files.end(), [&](const std::wstring& file) {
                               return same_without_case(file, name);
                           });
        if (taken) {
            ui::message_box(this, format_text1(text::name_used, name),
                            get_text(text::name_used_caption),
                            {ui::Buttons::ok, ui::Icon::warning, 0});
            continue;
        }
        // This separate object serves only to create the file. The dialog's own library_ picks the
        // new library up when FillLibraryList selects it by name.
        ColorLibrary made;
        if (!made.SaveAs(name)) {
            tell(format_text1(text::not_made, name));
            // The folder is listed afresh and the former library selected again, so a failed
            // attempt leaves the operator where they were.
            FillLibraryList(current_);
            return;
        }
        FillLibraryList(name);
        return;
    }
}

void CSepsDialog::OnDeleteLibrary() {
    if (ui::ask_yes_no(this, format_text1(text::delete_library, current_),
                       get_text(text::delete_library_caption)) != ui::Answer::yes)
        return;
    if (!ColorLibrary::RemoveFile(GetLibraryFileName(current_)))
        tell(format_text1(text::not_deleted, current_));
    // The list is rebuilt whether or not the file could be removed, so it shows what the folder
    // really holds.
    FillLibraryList(L"");
}

void CSepsDialog::OnImportColors() {
    const std::wstring path = ui::choose_file(this, {false, get_text(text::text_filter), {}});
    if (path.empty())
        return;
    // An import that took no colour left the library as it was.
    if (!library_->ImportText(path)) {
        tell(format_text1(text::not_imported, path));
        return;
    }
    save_and_reselect();
}

void CSepsDialog::OnExportColors() {
    const std::wstring path =
        ui::choose_file(this, {true, get_text(text::text_filter), current_ + L".txt"});
    if (path.empty())
        return;
    if (!library_->ExportText(path))
        tell(format_text1(text::not_exported, path));
}

// The reload follows even a failed save. The list then goes back to what the file holds, and the
// change that could not be written is gone from memory as well.
void CSepsDialog::save_and_reselect() {
    if (!library_->Save(GetLibraryFileName(current_)))
        tell(format_text1(text::not_saved, current_));
    SelectLibrary(current_);
}

// A list row serves directly as an index into library_->colors(), because SelectLibrary adds the
// colours in that order. Sorting the list would break this. The size check guards against a row
// that has no colour behind it.
int CSepsDialog::current_colour() const {
    const int row = colours_->currentRow();
    return row >= 0 && size_t(row) < library_->colors().size() ? row : -1;
}

void CSepsDialog::OnNewColor() {
    CustomColor made;
    OpenEditor(made, true);
}

void CSepsDialog::OnEditColor() {
    const int at = current_colour();
    if (at < 0)
        return;
    // The editor works on a copy. The reload after an accepted change empties the library, so a
    // reference into its colours must not be carried through OpenEditor.
    CustomColor copy(library_->colors()[size_t(at)]);
    OpenEditor(copy, false);
}

// Finds a free name for the duplicate before the editor opens. For a colour "Red" the names tried
// are "Red" plus the suffix, then the same followed by 2, 3 and so on up to 99.
void CSepsDialog::OnCopyColor() {
    const int at = current_colour();
    if (at < 0)
        return;
    CustomColor copy(library_->colors()[size_t(at)]);
    std::string base = copy.name();
    const std::string suffix = get_text_a(text::copy_suffix);
    // Cutting at the suffix makes a copy of a copy count on from the original name instead of
    // gaining a second suffix. An empty suffix would be found at position 0 and wipe out the name,
    // hence the check.
    if (const size_t found = base.find(suffix); !suffix.empty() && found != std::string::npos)
        base.resize(found);
    // With a suffix of 5 characters the base keeps at most 40, so 40 + 5 + 2 digits makes 47. The
    // comparison comes first because the unsigned subtraction would wrap round for a suffix longer
    // than 45.
    base.resize(
        std::min(base.size(), suffix.size() > copy_base_room ? 0 : copy_base_room - suffix.size()));
    std::string candidate = base + suffix;
    for (int i = 2;
         i <= last_copy_number && library_->FindColor(candidate) != ColorLibrary::not_found; ++i)
        candidate = base + suffix + std::to_string(i);
    // The last number is taken too: the copy would replace that colour.
    if (library_->FindColor(candidate) != ColorLibrary::not_found) {
        tell(format_text1(text::copies_used_up, widen(copy.name())));
        return;
    }
    copy.set_name(candidate);
    OpenEditor(copy, false);
}

void CSepsDialog::OnDeleteColor() {
    const std::vector<int> selected = colours_->selected_items();
    if (selected.empty())
        return;
    // Exactly 1000 colours are still accepted; 1001 are refused as a whole, before the question is
    // asked.
    if (selected.size() > most_deleted) {
        tell(format_text2(text::too_many_selected, std::to_wstring(selected.size()),
                          std::to_wstring(most_deleted)));
        return;
    }
    const std::wstring question =
        selected.size() > 1
            ? get_text(text::delete_colours)
            : format_text1(text::delete_colour, colours_->get_text(selected.front()));
    if (ui::ask_yes_no(this, question, get_text(text::delete_colour_caption)) != ui::Answer::yes)
        return;
    // Colours are removed by name because positions in the library shift with each removal. The
    // list itself is left alone until the reload, so the selected rows still give the right names.
    for (int index : selected)
        library_->RemoveColor(narrow(colours_->get_text(index)));
    // One save after the loop covers the whole selection. The reload empties the list and fills it
    // again, so the focus is put back afterwards.
    save_and_reselect();
    controls().focus(color_list);
}

// The common end of New, Edit and Copy. The caller's colour is passed by reference and is added to
// the library only after OK. The lock is checked here as well as in UpdateButtons, because a
// double-click gets this far without a button.
void CSepsDialog::OpenEditor(CustomColor& color, bool is_new) {
    if (is_locked())
        return;
    CSepsEditor editor(this, *library_, color, is_new);
    if (editor.do_modal() != ui::id_ok)
        return;
    library_->AddColor(color);
    save_and_reselect();
    controls().focus(color_list);
}

// A double-click bypasses the buttons, so it needs checks of its own. A read-only library gets a
// message; a locked one has read_only_ false, goes on to OpenEditor and ends there without one.
void CSepsDialog::OnDblclkColors() {
    if (colours_->selected_items().size() > 1)
        return;
    if (read_only_) {
        ui::message_box(this, format_text1(text::read_only, current_),
                        get_text(text::read_only_caption),
                        {ui::Buttons::ok, ui::Icon::information, 0});
        return;
    }
    OnEditColor();
}

void CSepsDialog::OnSelchangeLibrary() {
    const int chosen = controls().get_selection(library_list);
    // Choosing the current entry again, or having fewer than two entries, changes nothing, so the
    // library is not reloaded and the selection in the colour list survives.
    if (chosen < 0 || controls().item_count(library_list) < 2 || size_t(chosen) >= names_.size() ||
        names_[size_t(chosen)] == current_)
        return;
    SelectLibrary(names_[size_t(chosen)]);
}
