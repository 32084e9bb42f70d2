#pragma once
// CJobArchiveImportDialog: "Import Job", the open dialog for a job archive
// with the three import modes under the file part. Each file the user
// points at is opened as an archive and its job looked at; only the modes
// the archive can serve are offered, the best of them chosen:
//
//   1 fast reprint            the RIP'ed pages are stored and the settings
//                             still suit (or an unsupported file's original is)
//   2 reprocess and reprint   the original document of a printable type is stored
//   3 import into the job log always
//
// 0 while no usable archive is chosen. OK refuses a fast reprint whose
// settings no longer pass in full (the change report says why), and asks
// before an archive that holds nothing printable goes to the job log.
//
// User-interface thread only.

#include "Win/layer/FileDialog.h"

#include <string>

class CJobArchive;

class CJobArchiveImportDialog : public ui::FileDialog {
public:
    static constexpr int id_fast_reprint = 1344;
    static constexpr int id_reprocess = 1345;
    static constexpr int id_job_log = 1346;

    static constexpr int mode_none = 0;
    static constexpr int mode_fast_reprint = 1;
    static constexpr int mode_reprocess = 2;
    static constexpr int mode_job_log = 3;

    static constexpr const wchar_t* title = L"Import Job"; // 803

    CJobArchiveImportDialog(const std::wstring& default_extension, const std::wstring& filter,
                            QWidget* parent);

    int get_import_mode() const { return mode_; }

    // What an archive open for reading can be imported as.
    struct Choices {
        bool fast = false;
        bool reprocess = false;
    };
    static Choices choices_of(const CJobArchive& archive);

protected:
    void on_command(int id) override;
    void on_file_name_change(const std::wstring& path) override;
    bool on_file_name_ok(const std::wstring& path) override;

private:
    int mode_ = mode_none;
};
