#pragma once
// ColourPage: what the two forms of the colour page share. The basic form
// (CProofTabColorBasicPS) converts all CMYK data through one link; the
// advanced one (CProofTabColorAdvancedPS) names the CMYK source, the
// destination and the rendering intent of a link computed for the job.
// Both choose the RGB colour space and the grey adjustment, print the proof
// mark or not, and switch between the two forms with their "Basic" and
// "Advanced" buttons, which ask the dialog to exchange the page (the
// dialog writes the colour mode).
//
// Each form names its lists in a table: control, option list (setting
// kind) and the setter of the copy. A list choice is written into the copy
// at once and cascaded through the model; only the proof mark waits for the
// page to be saved, so the page being exchanged loses nothing but an
// unsaved proof mark. The lists are sorted as they are shown, whatever the
// model's order.
//
// User-interface thread only.

#include "Win/dialogs/WinRIPPropertyPage.h"

#include <QString>

#include <span>
#include <string>
#include <vector>

class QLabel;

namespace colour_page_id {
constexpr int cmyk_source = 1223;
constexpr int destination = 1224;
constexpr int cmyk_link = 1200;
constexpr int gray_adjust = 1201;
constexpr int basic = 1242;
constexpr int advanced = 1243;
constexpr int rgb_space = 1246;
constexpr int rendering_intent = 1239;
constexpr int proof_mark = 1313;
} // namespace colour_page_id

class ColourPage : public WinRIPPropertyPage {
public:
    // One list of the page: its combo box, its option list and how its
    // choice's value goes into the copy.
    struct List {
        int id;
        int32_t kind;
        void (JobSettings::*write)(const std::wstring& value);
    };

    void reset_page() override;
    void load_page() override;
    bool save_page() override;

    // The text each list shows, by control id; empty for another id.
    const std::wstring& shown_text(int id) const;

protected:
    // lists in the order the page shows them; the page's mode button is
    // basic or advanced (colour_page_id).
    ColourPage(int template_id, std::span<const List> lists, int own_mode_button);

    // Places a labelled list with its note below it, at its row of the
    // settings group. A list the model leaves unavailable with a reason shows
    // the reason in place of its note.
    void place_list(int row, int id, const wchar_t* label, const wchar_t* note);
    // The settings group's height for rows of lists.
    static int group_height(int rows);

    void do_data_exchange(ui::DataExchange& dx) override;
    void on_command(int id) override;
    void on_selection_change(int id) override;
    // After a list's choice was written and cascaded; the basic page's CMYK
    // link adds a notice.
    virtual void after_choice(int /*id*/) {}

private:
    // A list's note, and what it says while the list can be used.
    struct Note {
        int id;
        QLabel* label;
        QString text;
    };

    const std::span<const List> lists_;
    std::vector<Note> notes_;
    const int own_mode_button_;
    // By the lists' order.
    std::vector<std::wstring> texts_;
    int proof_mark_ = 0;
    int mode_ = -1;
};
