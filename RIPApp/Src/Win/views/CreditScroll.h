#pragma once
// The about box's credits as they scroll, without the drawing: the lines,
// which one is rising into view, how far it has risen, and the speed.
//
// Each line's last character chooses its style: tab 0, line feed 1,
// carriage return 2 (the character is not shown), anything else 3. A line
// ending in "^" names a picture shown in its place; when there is no such
// picture it is text like any other, "^" included, in the style before it.
// An empty line draws nothing and keeps the style before it, so it is a gap
// of that style's height.
//
// One thread: the window's.

#include <array>
#include <string>
#include <vector>

class CreditScroll {
public:
    static constexpr int style_count = 4;
    static constexpr std::array<int, style_count> line_heights{21, 19, 17, 15};
    static constexpr wchar_t picture_mark = L'^';

    // The pieces between separators, the last one too, even when empty;
    // scrolling goes back to the first line.
    void set_lines(const std::wstring& text, wchar_t separator);
    const std::vector<std::wstring>& lines() const { return lines_; }
    // Stores a speed (ms per step) that is not 0 under index, and uses index.
    void set_speed(int index, int value);
    int speed() const { return speeds_[size_t(speed_index_)]; }
    // Resets the step counter and the rise; false when there are no lines.
    bool start();

    // One step while no picture is rising: counts it, and once the counter
    // has gone through the line height takes the next line (after the last,
    // the first again, and the first pass is over). Whether a line was
    // taken.
    bool count_step();
    // The line taken names a picture that exists: it rises in place of text.
    void take_as_picture() { picture_ = true; }
    // The rise grows by one pixel each step.
    void rise_one() { ++rise_; }
    // The picture has risen by its whole height; the next line follows.
    void picture_done() {
        picture_ = false;
        counter_ = line_height();
    }

    // The line being scrolled in, without its style character; the picture's
    // name for a picture line.
    const std::wstring& text() const { return text_; }
    int style() const { return style_; }
    bool names_picture() const { return names_picture_; }
    bool picture_rising() const { return picture_; }
    int rise() const { return rise_; }
    int line_height() const { return line_heights[size_t(style_)]; }
    bool first_pass() const { return first_pass_; }

private:
    void take_next_line();

    std::vector<std::wstring> lines_;
    size_t next_ = 0;
    bool started_line_ = false;
    std::array<int, 3> speeds_{50, 30, 10};
    int speed_index_ = 0;
    int counter_ = 0;
    int rise_ = 0;
    int style_ = 3;
    std::wstring text_;
    bool names_picture_ = false;
    bool picture_ = false;
    bool first_pass_ = true;
};
