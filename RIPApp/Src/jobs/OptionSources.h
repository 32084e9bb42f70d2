#pragma once
// Where the option model takes the colour choices it offers: the profile
// catalogue's device links, source and destination profiles and colour
// tweaks for a media type, the grey adjustments, the control scales, and the
// RGB colour spaces the PostScript interpreter defined. The colour library and
// the interpreter host provide them; start-up makes the provider known with
// set_option_sources. Until then the colour library's own lists serve
// (CatalogueOptionSources.h), and the interpreter's lists are empty.
//
// Profile values are the paths the settings store, texts their descriptions;
// tweak values are file names, texts their names. Every operation clears its
// out lists first. Set and cleared on the user-interface thread while no
// option model is in use.

#include <cstdint>
#include <string>
#include <vector>

class IOptionSources {
public:
    virtual void list_device_links(const std::wstring& media_type,
                                   std::vector<std::wstring>& values,
                                   std::vector<std::wstring>& texts) = 0;
    virtual void list_source_profiles(const std::wstring& media_type,
                                      std::vector<std::wstring>& values,
                                      std::vector<std::wstring>& texts) = 0;
    virtual void list_destination_profiles(const std::wstring& media_type,
                                           std::vector<std::wstring>& values,
                                           std::vector<std::wstring>& texts) = 0;
    // Colour tweaks of type 2 (to follow a device link) and of type 3 (a
    // destination) made for the media type.
    virtual void list_link_tweaks(const std::wstring& media_type, std::vector<std::wstring>& values,
                                  std::vector<std::wstring>& texts) = 0;
    virtual void list_destination_tweaks(const std::wstring& media_type,
                                         std::vector<std::wstring>& values,
                                         std::vector<std::wstring>& texts) = 0;
    // Colour tweaks of type 1, kind 1.
    virtual void list_gray_adjustments(std::vector<std::wstring>& values,
                                       std::vector<std::wstring>& texts) = 0;
    // Control-scale names for colour type 4 (CMYK) or 1 (grey).
    virtual void list_control_scales(int32_t colour_type, std::vector<std::wstring>& names) = 0;
    virtual void list_rgb_spaces(std::vector<std::wstring>& names) = 0;

protected:
    ~IOptionSources() = default;
};

// Null clears it.
void set_option_sources(IOptionSources* sources);
// The provider set, else the colour library's.
IOptionSources* get_option_sources();
