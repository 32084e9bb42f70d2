#pragma once
// The least colour pages of the tests, until the colour pages are built: a
// basic (kind 2) and an advanced (kind 1) page, each with its mode buttons
// ("Basic" 1242, "Advanced" 1243) that ask the dialog to exchange the
// colour page, and a "Gray Density" edit (1250) of 1 to 100 that the page
// saves into the copy's proof mark value, so that a refused field shows.
// Each page counts its loads and saves.
//
// ScopedColourPages makes them the dialogs' colour pages while it lives.

#include "Win/dialogs/JobPageMakers.h"
#include "Win/dialogs/WinRIPPropertyPage.h"

namespace test_support {

namespace colour_stand_in_id {
constexpr int basic = 1242;
constexpr int advanced = 1243;
constexpr int density = 1250;
} // namespace colour_stand_in_id

class StandInColourPage : public WinRIPPropertyPage {
public:
    explicit StandInColourPage(bool advanced);

    void load_page() override;
    bool save_page() override;

    const bool advanced;
    int loads = 0;
    int saves = 0;

protected:
    void do_data_exchange(ui::DataExchange& dx) override;
    void on_command(int id) override;

private:
    int32_t density_ = 0;
    int mode_ = 0;
};

class ScopedColourPages {
public:
    ScopedColourPages();
    ~ScopedColourPages();
    ScopedColourPages(const ScopedColourPages&) = delete;
    ScopedColourPages& operator=(const ScopedColourPages&) = delete;

private:
    JobPageMaker basic_before_;
    JobPageMaker advanced_before_;
};

} // namespace test_support
