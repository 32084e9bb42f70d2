#include "Win/dialogs/CProofTabPagePreview.h"

#include "Win/views/JobPreview.h"

#include <QVBoxLayout>

namespace {
constexpr int preview_template = 224;
}

CProofTabPagePreview::CProofTabPagePreview() : WinRIPPropertyPage(preview_template, L"Preview", 276, 200) {
    new QVBoxLayout(this);
}

void CProofTabPagePreview::attach(WinTabbedJobDialog* owner, JobSettings* settings, OptionModel* model, Job* job,
                                  InputMethod* input_method, bool new_job, bool read_only, bool fast_reprint,
                                  bool from_log) {
    WinRIPPropertyPage::attach(owner, settings, model, job, input_method, new_job, read_only, fast_reprint, from_log);
    if (preview_ == nullptr && job != nullptr) {
        preview_ = new JobPreviewPage(*job, nullptr, this);
        layout()->addWidget(preview_);
    }
}
