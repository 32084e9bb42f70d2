#pragma once
// The program's own fixed texts (its string table, beside AppStrings.h) that
// the link controls and the about box use.

namespace app_text {

inline constexpr const wchar_t* about_caption = L"About Varonyx Professional Server";
inline constexpr const wchar_t* credits_face_name = L"Arial";
inline constexpr const wchar_t* jobs_hindered =
    L"Active jobs will be hindered by this operation.\n\nTry again when jobs are not ripping or "
    L"spooling.";
inline constexpr const wchar_t* cannot_open_link = L"Can't open link:\n\n";
inline constexpr const wchar_t* out_of_resources =
    L"The operating system is out\nof memory or resources.";
inline constexpr const wchar_t* file_not_found = L"The specified file was not found.";
inline constexpr const wchar_t* path_not_found = L"The specified path was not found.";
inline constexpr const wchar_t* bad_executable =
    L"The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
inline constexpr const wchar_t* access_denied =
    L"The operating system denied\naccess to the specified file.";
inline constexpr const wchar_t* association_incomplete =
    L"The filename association is\nincomplete or invalid.";
inline constexpr const wchar_t* dde_busy = L"The DDE transaction could not\nbe completed because "
                                           L"other DDE transactions\nwere being processed.";
inline constexpr const wchar_t* dde_failed = L"The DDE transaction failed.";
inline constexpr const wchar_t* dde_timeout =
    L"The DDE transaction could not\nbe completed because the request timed out.";
inline constexpr const wchar_t* library_not_found =
    L"The specified dynamic-link library was not found.";
inline constexpr const wchar_t* no_association =
    L"There is no application associated\nwith the given filename extension.";
inline constexpr const wchar_t* not_enough_memory =
    L"There was not enough memory to complete the operation.";
inline constexpr const wchar_t* sharing_violation = L"A sharing violation occurred. ";
// A printf format: the result number.
inline constexpr const wchar_t* unknown_error = L"Unknown Error (%d) occurred.";

// The about box: the contact line and the maker's web site.
inline constexpr const wchar_t* contact_label = L"Contact Zel at:";
inline constexpr const wchar_t* maker_web_address = L"https://www.brenlowvistrel.example/";

// The credits, one line per "|" piece: a line ending in a line feed is the
// heading above all, one ending in a carriage return a group's heading, an
// empty piece a gap.
inline constexpr const wchar_t* credits =
    L"Varonyx Professional Server\t||"
    L"Brenlow Vistrel Graphics\n|Colour proofing for digital presses|"
    L"www.brenlowvistrel.example||"
    L"Colour Science\r|Profiles and links|Colour targets|Spot-colour libraries||"
    L"Rendering\r|PostScript and PDF interpretation|Raster stages and previews||"
    L"Printing\r|Press plug-ins and PPD files|Job queue and archives||"
    L"Thanks\r|To every operator who proofed with us||";

} // namespace app_text
