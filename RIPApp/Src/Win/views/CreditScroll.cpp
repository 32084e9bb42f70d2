/*
 * Steps through the credits as a small state machine that its caller drives. After set_lines and
 * start, each count_step either counts or takes the next line, which sets the text, the style and
 * with it the height to wait for. While a picture rises count_step does nothing, until
 * picture_done lets the next line follow.
 */
#include "Win/views/CreditScroll.h"

void CreditScroll::set_lines(const std::wstring& text, wchar_t separator) {
    lines_.clear();
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        lines_.push_back(
            text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    next_ = 0;
    started_line_ = false;
}

void CreditScroll::set_speed(int index, int value) {
    if (index < 0 || index >= int(speeds_.size()))
        return;
    if (value != 0)
        speeds_[size_t(index)] = value;
    speed_index_ = index;
}

bool CreditScroll::start() {
    if (lines_.empty())
        return false;
    // Once a line has been taken, a new start goes on with the one after it; set_lines makes it
    // begin at the first again.
    if (!started_line_)
        next_ = 0;
    counter_ = 0;
    rise_ = 0;
    return true;
}

bool CreditScroll::count_step() {
    if (picture_ || lines_.empty())
        return false;
    ++counter_;
    // The first line comes at once. Taking a line sets counter_ to 1, so one 15 pixels high lasts
    // 15 steps: 14 bring the counter to 15, and the next takes the following line.
    if (started_line_ && counter_ <= line_height())
        return false;
    take_next_line();
    return true;
}

void CreditScroll::take_next_line() {
    if (next_ >= lines_.size()) {
        next_ = 0;
        first_pass_ = false;
    }
    const std::wstring& line = lines_[next_++];
    started_line_ = true;
    rise_ = 0;
    counter_ = 1;
    names_picture_ = false;
    if (line.empty()) {
        text_.clear();
        return;
    }
    switch (line.back()) {
    case L'\t':
        style_ = 0;
        text_ = line.substr(0, line.size() - 1);
        break;
    case L'\n':
        style_ = 1;
        text_ = line.substr(0, line.size() - 1);
        break;
    case L'\r':
        style_ = 2;
        text_ = line.substr(0, line.size() - 1);
        break;
    case picture_mark:
        // The style stays the one before, for the case that there is no
        // such picture and the line is drawn as text.
        names_picture_ = true;
        text_ = line;
        break;
    default:
        style_ = 3;
        text_ = line;
    }
}
