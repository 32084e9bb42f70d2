/*
 * Shows a job as a picture of one page when it has preview files, and otherwise as a diagram of
 * paper, area and image. SetJob copies the job, collects its preview files and loads the first
 * page; paintEvent chooses between the two drawings. The diagram depends on compute_layout, which
 * runs from Refresh, so until then a window without files paints just its background. Create has
 * to come before Refresh, because the layout starts from place_. A separate previewer process can
 * be started on the same files and is asked to close when this window is destroyed.
 */
#include "Win/views/WinPreviewWnd.h"

#include "Win/layer/QtRect.h"

#include "Win/layer/MessageBox.h"
#include "Win/views/PreviewLayout.h"
#include "Win/views/PreviewerCommand.h"
#include "Win/views/PyramidImage.h"
#include "core/HalvionPrefs.h"
#include "core/RIPType.h"
#include "foundation/FileUtilities.h"
#include "foundation/TextCatalogue.h"
#include "platform/Unicode.h"

#include <QApplication>
#include <QPainter>
#include <QPen>

namespace {

constexpr uint32_t text_previewer_missing = 485;
const QColor dotted_grey(0xB0, 0xB0, 0xB0);
const QColor image_fill(0x00, 0xFF, 0xFF);

// Shows the wait cursor for the length of a scope, early returns included. Qt keeps override
// cursors on a stack, so uses may nest; a copy would restore once too often and is therefore
// forbidden.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The length test comes first, because for a path shorter than four characters the unsigned
// subtraction would wrap.
bool is_preview_file(const std::wstring& path) {
    constexpr std::wstring_view extension = L".pyr";
    return path.size() >= extension.size() &&
           platform::equal_no_case(std::wstring_view(path).substr(path.size() - extension.size()),
                                   extension);
}

using ui::to_qrect;

ui::Rect from_pixels(const PixelRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// The marker laid over the page image: a small dark arrow that stays
// readable over the cyan image and the white paper alike.
void draw_marker(QPainter& painter, ui::Point corner) {
    using preview_layout::marker_height;
    using preview_layout::marker_width;
    painter.save();
    // Multiplying darkens what lies beneath: the 0x40 grey turns white into (64, 64, 64) and cyan
    // into (0, 64, 64).
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    // A shaft 12 pixels long, inset by 4 above and below, then a head whose tip lies at half the
    // marker's height.
    const QPoint arrow[] = {{corner.x, corner.y + 4},
                            {corner.x + 12, corner.y + 4},
                            {corner.x + 12, corner.y},
                            {corner.x + marker_width, corner.y + marker_height / 2},
                            {corner.x + 12, corner.y + marker_height},
                            {corner.x + 12, corner.y + marker_height - 4},
                            {corner.x, corner.y + marker_height - 4}};
    painter.drawPolygon(arrow, int(std::size(arrow)));
    painter.restore();
}

} // namespace

WinPreviewWnd::WinPreviewWnd(bool delete_itself, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose, delete_itself);
}

WinPreviewWnd::~WinPreviewWnd() {
    ClosePreviewer(false);
}

void WinPreviewWnd::Create(const ui::Rect& place) {
    place_ = place;
    setGeometry(to_qrect(place));
}

void WinPreviewWnd::SetJob(const Job* job, const JobSettings* settings) {
    // The window keeps the first job it is given; later calls do nothing.
    if (job_ || job == nullptr)
        return;
    job_ = *job;
    settings_ = settings != nullptr ? *settings : job->get_settings();
    has_preview_ = job->printable_state() != job_state::none;
    if (has_preview_) {
        // Page n is the nth preview file in the order of owned_files, which ShowPage and
        // OpenPreviewer both rely on.
        for (const std::wstring& file : job->owned_files)
            if (is_preview_file(file))
                files_.push_back(file);
        ShowPage(1);
    }
}

void WinPreviewWnd::Refresh() {
    // With a page picture to show, the layout is not used and there is nothing to work out again.
    if (!job_ || (!files_.empty() && has_preview_))
        return;
    compute_layout();
    repaint();
}

void WinPreviewWnd::ShowPage(int n) {
    if (!job_ || !has_preview_ || n < 1 || n > int(files_.size()))
        return;
    if (!pyramid_)
        pyramid_ = std::make_unique<ImagePyramid>();
    // A page already shown is not read again.
    if (shown_page_ == n)
        return;
    image_ = QImage();
    shown_page_ = n;
    {
        const WaitCursor wait;
        pyramid_->path = files_[size_t(n - 1)];
        if (pyramid_->read()) {
            // Starts at the last level and steps back twice, then asks the pyramid where it stands
            // instead of assuming count - 3, which would be negative with fewer than three levels.
            pyramid_->set_current_level(pyramid_->level_count() - 1);
            pyramid_->previous_level();
            pyramid_->previous_level();
            const PyramidLevel& level = pyramid_->levels()[size_t(pyramid_->current_level())];
            image_ = pyramid_level_image(level);
            image_width_ = level.width;
            image_height_ = level.height;
        }
        // Covers a failed read as well as a level that yields no image. With -1 here, asking for
        // the same page again makes another attempt instead of returning early.
        if (image_.isNull())
            shown_page_ = -1;
        update();
    }
}

bool WinPreviewWnd::PreviewerExists() const {
    return file_exists(previewer_program_path());
}

void WinPreviewWnd::OpenPreviewer(int n) {
    if (!has_preview_ || n < 1 || n > int(files_.size()))
        return;
    const std::wstring program = previewer_program_path();
    if (!PreviewerExists()) {
        ui::message_box(this, format_text1(text_previewer_missing, program), L"",
                        {ui::Buttons::ok, ui::Icon::warning, 0});
        return;
    }
    // previewer_ holds one process, so an earlier one is asked to close before the next is
    // started.
    ClosePreviewer(false);
    const std::wstring language = the_prefs != nullptr ? the_prefs->get_language() : std::wstring();
    // A previewer that cannot be started is not reported: the job is unharmed
    // and the preview in this window stands.
    previewer_.start(previewer_arguments(program, language, files_, n));
}

void WinPreviewWnd::ClosePreviewer(bool wait) {
    // An id of 0 means no previewer is running, so the cursor is left alone.
    if (previewer_.process_id() == 0)
        return;
    // Override cursors need an application object, and the destructor may run without one. The
    // optional creates the cursor under that condition yet keeps it until the function returns.
    std::optional<WaitCursor> cursor;
    if (QApplication::instance() != nullptr)
        cursor.emplace();
    previewer_.ask_to_close(std::chrono::milliseconds(wait ? close_wait_ms : 0));
}

void WinPreviewWnd::compute_layout() {
    // Cleared first, so that a failed calculation leaves no diagram of earlier settings.
    layout_.reset();
    // paper goes in holding the window's place and is read back after the call, along with area
    // and image. The scale, the rotation and the full image are not kept; clipped decides whether
    // the marker is drawn.
    PixelRect paper{place_.left, place_.top, place_.right, place_.bottom};
    PixelRect area, image, full_image;
    double scale = 0.0;
    int32_t rotation = 0;
    bool clipped = false;
    if (job_->get_page_geometry(*settings_, paper, area, image, full_image, scale, rotation,
                                clipped, true))
        layout_ = Layout{from_pixels(paper), from_pixels(area), from_pixels(image), clipped};
}

void WinPreviewWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    // The same condition as in Refresh, so the layout is drawn in just the cases where Refresh
    // computes it.
    if (!files_.empty() && has_preview_)
        draw_preview(painter);
    else
        draw_layout(painter);
}

void WinPreviewWnd::draw_preview(QPainter& painter) const {
    const ui::Rect client = ui::Rect::from_size(0, 0, width(), height());
    const QRect target =
        to_qrect(preview_layout::fitted_image(client, image_width_, image_height_));
    if (!image_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image_);
        return;
    }
    // No image could be loaded, so a frame and a red cross inset by 15 pixels mark the place,
    // sized by the width and height stored last.
    painter.setPen(Qt::white);
    painter.setBrush(Qt::NoBrush);
    // An outline drawn with a pen reaches one pixel beyond the rectangle at the right and bottom,
    // hence the -1.
    painter.drawRect(target.adjusted(0, 0, -1, -1));
    const QRect cross = target.adjusted(15, 15, -15, -15);
    painter.setPen(QPen(Qt::red, 3));
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
}

void WinPreviewWnd::draw_layout(QPainter& painter) const {
    // Empty before the first Refresh and after a failed calculation; the background alone is then
    // shown.
    if (!layout_)
        return;
    RIPType* type = job_->get_rip_type();
    // A job without a RIP type counts as not centred.
    const bool centred = type != nullptr && type->centres_page_image();
    const ui::Rect client = ui::Rect::from_size(0, 0, width(), height());
    const preview_layout::Diagram d =
        preview_layout::diagram(client, layout_->paper, layout_->area, layout_->image, centred);
    // Drawn from the paper inwards, since each rectangle is filled and covers what was painted
    // before it.
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::white);
    painter.drawRect(to_qrect(d.paper));
    painter.setPen(QPen(dotted_grey, 1, Qt::DotLine));
    painter.drawRect(to_qrect(d.area));
    painter.setPen(QPen(Qt::black));
    painter.setBrush(image_fill);
    painter.drawRect(to_qrect(d.image));
    // The marker comes last because it blends with the colours already painted.
    if (layout_->marker)
        draw_marker(painter, preview_layout::marker_corner(d.image));
}
