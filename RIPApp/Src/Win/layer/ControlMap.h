#pragma once
// The controls of one dialog or page by control id (Controls.h), over the
// toolkit's widgets: edits, labels, buttons (check boxes and radio buttons
// among them) and combo boxes. The widgets belong to their window; the map
// only names them, and forgets a widget that is destroyed.
//
// User-interface thread only.

#include "Win/layer/Controls.h"
#include "Win/layer/Rect.h"

#include <QPointer>
#include <QWidget>

#include <map>

namespace ui {

class ControlMap final : public IControls {
public:
    void add(int id, QWidget* control);
    QWidget* control(int id) const;

    bool has_control(int id) const override { return control(id) != nullptr; }
    std::wstring get_text(int id) const override;
    void set_text(int id, const std::wstring& text) override;
    int get_check(int id) const override;
    void set_check(int id, int state) override;
    int get_selection(int id) const override;
    void set_selection(int id, int index) override;
    void set_text_limit(int id, int characters) override;
    void focus(int id) override;

    void enable(int id, bool on);
    bool is_enabled(int id) const;
    void show(int id, bool on);
    // In the coordinates of the control's parent.
    void move(int id, const Rect& place);

private:
    std::map<int, QPointer<QWidget>> controls_;
};

} // namespace ui
