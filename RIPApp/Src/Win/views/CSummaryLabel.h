#pragma once
// CSummaryLabel: a value on the job settings' Summary page that may be a
// link: underlined while it is one, in the normal, hover, visited or
// highlighted colour (LinkStyle.h), with a tooltip and the hand cursor over
// an enabled link. A click marks it visited and is passed on to the page
// that owns it, which decides what it means.
//
// User-interface thread only.

#include <QLabel>

#include <string>

class CSummaryLabel : public QLabel {
public:
    static constexpr int tooltip_width = 400;

    explicit CSummaryLabel(QWidget* parent = nullptr);

    void SetText(const std::wstring& text, bool is_link);
    void SetTipText(const std::wstring& text);
    void SetItalic(bool on);

    bool is_link() const { return font().underline(); }
    bool visited() const { return visited_; }
    QColor text_colour() const;
    void refresh();

    // Set by the owning page; refresh shows it.
    bool highlight = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool hovering_ = false;
    bool visited_ = false;
};
