#pragma once
// MediaTable: the default colour profiles of each paper kind of the press
// model, by media-type keyword, as catalogue texts in the user's language.
// The option model writes them into a settings record whenever a job's media
// is chosen or replaced.
//
// The tables (one per press model, so that tests can run both) and the on
// and off texts of change reports are built once per process by the first
// init, from the catalogue as it is then; they are only read afterwards, from
// any thread. Every option model's constructor calls init.

#include <string>

struct MediaEntry {
    // 0 and 2 are for display; 1 the CMYK link, 3 the CMYK source and 4 the
    // destination profile, each a profile name.
    std::wstring texts[5];
};

class MediaTable {
public:
    static void init();
    // False, entry unchanged, when the active press model has no such media.
    static bool lookup(const std::wstring& media_type, MediaEntry& entry);
    // Catalogue texts 290 and 291: a setting on and off in change reports.
    static const std::wstring& on_text();
    static const std::wstring& off_text();
};

// The path of the media's default CMYK source profile by the profile
// catalogue; empty for a media that is not in the table or a profile that is
// not installed.
std::wstring default_cmyk_source_for_media(const std::wstring& media_type);
