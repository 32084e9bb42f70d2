#pragma once
// CJobSetNameDlg: asks for the name of a new or copied named job set. The
// characters a file name may not hold cannot be typed: the first one typed
// sounds a beep and cuts the name before it. OK refuses (text 430) the
// names of the two fixed entries of the job set list and the name of a set
// that exists already, both compared without case; a name of blanks only is
// ignored. On OK the name holds the accepted name, trimmed, without the
// set file's extension.
//
// User-interface thread only.

#include "Win/layer/Dialog.h"
#include "Win/views/TriggerTones.h"

#include <string>

class QLineEdit;

namespace job_set_name_id {
constexpr int forbidden = 1348;
constexpr int name = 1072;
} // namespace job_set_name_id

class CJobSetNameDlg : public ui::Dialog {
public:
    static constexpr int max_characters = 20;

    explicit CJobSetNameDlg(QWidget* parent);

    // On entry the name proposed (empty for a new set); on OK the name taken.
    std::wstring name;

    // What sounds the beep of a refused character (the console's tone).
    void set_tone_player(TonePlayer player) { tone_ = std::move(player); }

protected:
    void on_init_dialog() override;
    void on_ok() override;

private:
    void on_text_changed();
    // The text cut before its first forbidden character.
    std::wstring allowed_part(const std::wstring& text) const;

    QLineEdit* edit_;
    std::wstring forbidden_;
    TonePlayer tone_ = play_console_tone;
};
