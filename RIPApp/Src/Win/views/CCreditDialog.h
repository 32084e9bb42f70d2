#pragma once
// CCreditDialog: the about box. The credits scroll over the picture; below
// them the contact line with a link to the maker's web site (shown when
// catalogue value 509 is not 0) and OK. The credits stop when the box loses
// the focus, when it goes, and when its link is used; they start again on
// the next paint.
//
// User-interface thread only.

#include "Win/layer/Dialog.h"

class CCreditStatic;
class CHalvion6Doc;
class CHyperLink;
class QLabel;

class CCreditDialog : public ui::Dialog {
public:
    static constexpr int id_credits = 1102;
    static constexpr int id_contact = 1117;
    static constexpr int id_link = 1118;
    static constexpr int picture_width = 491;
    static constexpr int picture_height = 302;

    // document: the queue document the link asks about active jobs.
    explicit CCreditDialog(const CHalvion6Doc* document, QWidget* parent = nullptr);
    ~CCreditDialog() override;

    void stop_credits();
    CCreditStatic* credits() const { return credits_; }
    CHyperLink* link() const { return link_; }
    QLabel* contact() const { return contact_; }

    // The picture the credits scroll over.
    static QImage background_picture();

protected:
    void on_init_dialog() override;
    void changeEvent(QEvent* event) override;

private:
    CCreditStatic* credits_;
    QLabel* contact_;
    CHyperLink* link_;
    bool contact_shown_ = false;
};
