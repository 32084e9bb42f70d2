#include "Win/views/CMainFrame.h"

#include "Win/views/AppStrings.h"
#include "Win/views/CHalvion6Doc.h"
#include "Win/views/CHalvion6View.h"

#include <QString>

CMainFrame::CMainFrame(CHalvion6Doc& document)
    : document_(document), view_(new CHalvion6View(document, CHalvion6View::server_core(), this)) {
    setWindowTitle(QString::fromWCharArray(app_text::queue_window_title));
    setCentralWidget(view_);
    resize(1000, 600);
}

bool CMainFrame::on_close() {
    document_.PreCloseFrame();
    // The core goes down with the view, while the window still stands.
    view_->OnDestroy();
    return true;
}
