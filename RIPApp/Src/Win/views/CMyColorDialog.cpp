/*
 * Runs the toolkit's colour picker around a stored set of custom colours: they are read at
 * construction, handed to the toolkit before the picker opens, read back when it closes, and
 * compared with their last stored copy so that only changed ones touch the profile.
 */
#include "Win/views/CMyColorDialog.h"

#include "Win/layer/Profile.h"

#include <QColorDialog>

#include <string>

CustomColours::CustomColours() {
    for (int i = 0; i < count; ++i)
        in_use_[size_t(i)] =
            static_cast<uint32_t>(ui::get_profile_int(section, std::to_wstring(i), int32_t(white)));
    stored_ = in_use_;
}

void CustomColours::store_changes() {
    for (int i = 0; i < count; ++i) {
        const uint32_t colour = in_use_[size_t(i)];
        if (colour == stored_[size_t(i)])
            continue;
        if (colour == white)
            ui::delete_profile_value(section, std::to_wstring(i));
        else
            ui::write_profile_int(section, std::to_wstring(i), static_cast<int32_t>(colour));
        // Brings the copy up to date, so a second call writes nothing until a colour changes
        // again.
        stored_[size_t(i)] = colour;
    }
}

QColor colour_from_ref(uint32_t ref) {
    // Red is the lowest byte: 0x0080FF gives red 255, green 128, blue 0.
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

uint32_t ref_from_colour(const QColor& colour) {
    return uint32_t(colour.red()) | uint32_t(colour.green()) << 8 | uint32_t(colour.blue()) << 16;
}

CMyColorDialog::CMyColorDialog(uint32_t initial, int /*flags*/, QWidget* parent)
    : colour_(initial), parent_(parent) {}

int CMyColorDialog::DoModal() {
    // The toolkit keeps one set of custom colours for the whole program.
    for (int i = 0; i < CustomColours::count; ++i)
        QColorDialog::setCustomColor(i, colour_from_ref(colours_.in_use()[size_t(i)]));
    QColorDialog dialog(colour_from_ref(colour_), parent_);
    const int result = dialog.exec() == QDialog::Accepted ? 1 : 2;
    // After Cancel the colour stays as it was, and GetColor returns that.
    if (result == 1)
        colour_ = ref_from_colour(dialog.selectedColor());
    for (int i = 0; i < CustomColours::count; ++i)
        colours_.in_use()[size_t(i)] = ref_from_colour(QColorDialog::customColor(i));
    colours_.store_changes();
    return result;
}
