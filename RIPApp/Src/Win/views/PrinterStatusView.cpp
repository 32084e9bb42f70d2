#include "Win/views/PrinterStatusView.h"

#include "core/PrinterListAccess.h"

#include <array>
#include <cmath>

namespace {

constexpr int printer_label_chars = 11;
constexpr int32_t status_capacity = 256;

// The printer the panel shows: its own, or the list's first when it has none.
int32_t shown_printer(IPrinterListAccess& printers, int32_t printer_id) {
    if (printer_id > 0)
        return printer_id;
    const std::vector<int32_t> ids = printers.get_printer_ids();
    return ids.empty() ? 0 : ids.front();
}

} // namespace

bool PrinterStatusView::CreateControls() {
    if (controls_created_)
        return false;
    layout_ = compute_panel_layout(x0_, y0_, width_, char_width_, row_height_, printer_label_chars);
    progress_ = PanelProgress{layout_.progress, false, false, 0};
    controls_created_ = true;
    return true;
}

PanelDrawing PrinterStatusView::Draw(const JobRow* row) {
    PanelDrawing out;
    IPrinterListAccess* printers = get_printer_list_access(false);
    std::wstring title = name2_;
    if (title.empty() && printers != nullptr) {
        PrinterNames names;
        if (printers->get_printer_names(shown_printer(*printers, printer_id_), names))
            title = names.type_name;
    }
    out.texts.push_back({layout_.title, title, false, false});
    out.texts.push_back({layout_.name, name_, false, false});
    if (progress_.shown)
        draw_times(out, layout_, entry_.print_page, row != nullptr ? row->print_start : 0, row != nullptr);
    if (printers != nullptr) {
        const int32_t id = shown_printer(*printers, printer_id_);
        if (id != 0) {
            if (InterfacePtr<IHvPrinter> plugin = printers->get_printer_instance(id)) {
                std::array<wchar_t, status_capacity> buffer{};
                const int32_t code = plugin->GetStatus(buffer.data(), status_capacity);
                buffer.back() = L'\0';
                const std::wstring text = buffer.data();
                if (!text.empty())
                    out.texts.push_back({layout_.status, text, false, code != 0});
            }
        }
    }
    if (frame_) {
        out.frame = true;
        out.frame_rect = ui::Rect::from_size(x0_, y0_, width_, GetHeight());
    }
    return out;
}

void PrinterStatusView::Update(const JobRow* /*row*/) {
    progress_.shown = entry_.job_id > 0 && entry_.printing;
    if (progress_.shown) {
        double p = entry_.print_progress * 100.0;
        if (!(p > 0.0))
            p = 0.0;
        else if (p > 100.0)
            p = 100.0;
        progress_.position = static_cast<int>(p + 0.5);
    }
}
