#pragma once
// The file-system face of a plug-in's host object: files of the plug-in's own
// data folder. A name is taken below the data folder: "\" counts as "/", and
// a name that does not begin with a separator gets one, so that every file
// lands inside the folder. Nothing here throws; failures answer false or
// null. No lock: the object only reads its base folder.

#include "core/contract/IHvFileSystem.h"

#include <optional>
#include <string>

class HvFileSystem : public IHvFileSystem {
public:
    // base_folder: the data folder, with or without a trailing "/".
    explicit HvFileSystem(std::wstring base_folder);

    bool Exists(const wchar_t* name) override;
    IHvBinaryFile* OpenBinaryFile(const wchar_t* name) override;
    IHvTextFile* OpenTextFile(const wchar_t* name) override;
    bool DeleteFile(const wchar_t* name) override;
    bool RenameFile(const wchar_t* old_name, const wchar_t* new_name) override;
    bool GetBaseFolder(wchar_t* buffer, int32_t capacity) override;

    const std::wstring& get_base_folder() const { return base_folder_; }

    // The full path of a name; nothing for a null name.
    std::optional<std::wstring> path_of(const wchar_t* name) const;

protected:
    ~HvFileSystem() = default;

private:
    std::wstring base_folder_;
};
