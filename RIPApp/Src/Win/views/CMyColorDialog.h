#pragma once
// CMyColorDialog: the colour picker with its 16 custom colours kept across
// runs in the user's profile, section "Custom Colors", values "0" to "15",
// each a colour as 0x00BBGGRR. A missing value is white; a custom colour set
// back to white removes its value rather than storing white.
//
// User-interface thread only.

#include <QColor>

#include <array>
#include <cstdint>

class QWidget;

// The custom colours as the picker edits them, and as last stored.
class CustomColours {
public:
    static constexpr int count = 16;
    static constexpr uint32_t white = 0xFFFFFF;
    static constexpr const wchar_t* section = L"Custom Colors";

    // Reads the stored colours.
    CustomColours();

    std::array<uint32_t, count>& in_use() { return in_use_; }
    const std::array<uint32_t, count>& stored() const { return stored_; }
    // Writes each colour that differs from its stored copy: white deletes
    // the value, any other colour is written.
    void store_changes();

private:
    std::array<uint32_t, count> in_use_;
    std::array<uint32_t, count> stored_;
};

// Between the profile's 0x00BBGGRR and the toolkit's colours.
QColor colour_from_ref(uint32_t ref);
uint32_t ref_from_colour(const QColor& colour);

class CMyColorDialog {
public:
    CMyColorDialog(uint32_t initial, int flags, QWidget* parent);

    // Runs the picker; the custom colours are stored afterwards whatever the
    // answer. 1 for OK, 2 for Cancel.
    int DoModal();
    uint32_t GetColor() const { return colour_; }

private:
    CustomColours colours_;
    uint32_t colour_;
    QWidget* parent_;
};
