#pragma once
// The colour choices the colour library offers: profiles from the profile
// catalogue (values their paths, texts their descriptions) and colour tweaks
// from the tweak folder (values and texts their file names). The control
// scales and the RGB colour spaces belong to the interpreter host, which is
// not part of the colour library: this source lists none, and the host's own
// source derives from it to add them.
//
// The option model falls back to one process-wide instance while start-up
// has set no other (OptionSources.h). The catalogue reads each folder once
// per process; any thread.

#include "jobs/OptionSources.h"

class CatalogueOptionSources : public IOptionSources {
public:
    void list_device_links(const std::wstring& media_type, std::vector<std::wstring>& values,
                           std::vector<std::wstring>& texts) override;
    void list_source_profiles(const std::wstring& media_type, std::vector<std::wstring>& values,
                              std::vector<std::wstring>& texts) override;
    void list_destination_profiles(const std::wstring& media_type,
                                   std::vector<std::wstring>& values,
                                   std::vector<std::wstring>& texts) override;
    void list_link_tweaks(const std::wstring& media_type, std::vector<std::wstring>& values,
                          std::vector<std::wstring>& texts) override;
    void list_destination_tweaks(const std::wstring& media_type, std::vector<std::wstring>& values,
                                 std::vector<std::wstring>& texts) override;
    void list_gray_adjustments(std::vector<std::wstring>& values,
                               std::vector<std::wstring>& texts) override;
    void list_control_scales(int32_t colour_type, std::vector<std::wstring>& names) override;
    void list_rgb_spaces(std::vector<std::wstring>& names) override;

protected:
    ~CatalogueOptionSources() = default;
};
