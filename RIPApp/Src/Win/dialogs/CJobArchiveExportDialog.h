#pragma once
// CJobArchiveExportDialog: "Export Job", the save dialog for a job archive
// with the archive options under the file part: whether the job's original
// document (its spool file) and its intermediate files (the RIP'ed pages)
// go in, each offered only while its files are all on disk, and the
// uncompressed size of what is chosen, in KB. The file name proposed is the
// base name of the job's document with ".hva".
//
// The job is the caller's and must live while the dialog does. User-interface
// thread only.

#include "Win/layer/FileDialog.h"

#include <cstdint>
#include <string>

class Job;

class CJobArchiveExportDialog : public ui::FileDialog {
public:
    static constexpr int id_include_original = 1334;
    static constexpr int id_include_intermediate = 1335;
    static constexpr int id_estimate = 1366;

    static constexpr const wchar_t* title = L"Export Job"; // 804

    CJobArchiveExportDialog(const Job& job, const std::wstring& default_extension,
                            const std::wstring& filter, QWidget* parent);

    bool get_include_original() const { return include_original_; }
    bool get_include_intermediate() const { return include_intermediate_; }

    // The bytes the options would store: the spool file when it is there and
    // asked for, and each page file that exists when they are asked for.
    static int64_t estimate_bytes(const Job& job, bool include_original, bool include_intermediate);
    // The name proposed: the base name of the job's document and extension;
    // empty when it would not fit a file-name buffer.
    static std::wstring proposed_name(const Job& job, const std::wstring& extension);

protected:
    void on_init_dialog() override;
    void on_command(int id) override;

private:
    void show_estimate();

    const Job& job_;
    bool include_original_ = false;
    bool include_intermediate_ = false;
};
