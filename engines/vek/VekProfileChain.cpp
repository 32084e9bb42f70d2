/*
 * Finds the named profiles, opens them and works out how they join. ProfileChain::open resolves
 * each name, adds the file's identity to the key text and keeps the profile; it then builds the
 * legs, the sequence handed to LittleCMS, and walks them to find the input and output spaces. The
 * legs are borrowed handles to profiles the chain owns, so they are valid only as long as it is.
 */
#include "VekProfileChain.h"

#include "platform/CaseLookup.h"
#include "platform/ProgramFolder.h"
#include "platform/Unicode.h"

#include <sys/stat.h>

#include <cstdio>

namespace vek_engine {

namespace {

// The server's "::Color:..." folders: beside the program folder.
constexpr const wchar_t* profile_folders[] = {
    L"../Color/ICCDeviceLinks", L"../Color/Profiles/Source", L"../Color/Profiles/Destination"};

// The file type is checked first because fopen can succeed on a directory when reading, and
// opening a pipe could block.
bool opens(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

bool is_connection_space(cmsColorSpaceSignature space) {
    return space == cmsSigLabData || space == cmsSigXYZData;
}

bool passes_as_it_stands(cmsHPROFILE profile) {
    const cmsProfileClassSignature kind = cmsGetDeviceClass(profile);
    return kind == cmsSigLinkClass || kind == cmsSigAbstractClass;
}

} // namespace

std::optional<std::string> resolve_profile(const std::string& name) {
    if (name.empty())
        return std::nullopt;
    // A name with a separator of either kind is taken as a path as it stands, and the profile
    // folders are not searched.
    if (name.find_first_of("/\\") != std::string::npos)
        return opens(name) ? std::optional(name) : std::nullopt;
    const std::wstring program = platform::program_folder();
    // The first folder with a file that opens wins, so a device link hides a source or destination
    // profile of the same name.
    for (const wchar_t* folder : profile_folders) {
        const std::string path = platform::to_utf8(platform::resolve_case_below(
            program, std::wstring(folder) + L"/" + platform::from_utf8(name)));
        if (opens(path))
            return path;
    }
    return std::nullopt;
}

std::optional<ProfileChain> ProfileChain::open(const std::vector<std::string>& names) {
    if (names.empty())
        return std::nullopt;
    ProfileChain chain;
    for (const std::string& name : names) {
        const auto path = resolve_profile(name);
        struct stat st;
        if (!path || ::stat(path->c_str(), &st) != 0)
            return std::nullopt;
        lcms::Profile profile(cmsOpenProfileFromFile(path->c_str(), "r"));
        if (!profile)
            return std::nullopt;
        // The lines follow the order of the chain, so the same profiles in another order give
        // another key. The time is in nanoseconds, which tells apart two writes within one second.
        chain.files_key_ +=
            *path + '\t' +
            std::to_string(int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec) + '\t' +
            std::to_string(int64_t(st.st_size)) + '\n';
        chain.profiles_.push_back(std::move(profile));
    }

    const size_t last = chain.profiles_.size() - 1;
    for (size_t i = 0; i <= last; ++i) {
        cmsHPROFILE profile = chain.profiles_[i].get();
        chain.legs_.push_back(profile);
        // A device profile in the middle is used twice, into its device space and out again. RGB,
        // proof CMYK and printer CMYK give the legs RGB, proof, proof, printer. Links and abstract
        // profiles do their whole conversion in one leg.
        if (i != 0 && i != last && !passes_as_it_stands(profile))
            chain.legs_.push_back(profile);
    }

    // Follow the spaces leg by leg, as LittleCMS joins them: a profile met in
    // its device space is passed into the connection space, one met in the
    // connection space out of it; links and abstract profiles forward.
    cmsColorSpaceSignature current = cmsGetColorSpace(chain.legs_.front());
    chain.input_space_ = current;
    for (cmsHPROFILE leg : chain.legs_) {
        // With Lab as the connection space, those four legs run RGB to Lab, Lab to CMYK, CMYK to
        // Lab and Lab to CMYK. A CMYK link placed after the RGB profile would be refused, since it
        // starts from CMYK while the current space is Lab.
        const bool forward = passes_as_it_stands(leg) || !is_connection_space(current);
        const cmsColorSpaceSignature from = forward ? cmsGetColorSpace(leg) : cmsGetPCS(leg);
        // Lab and XYZ meet through the conversion LittleCMS puts between them.
        if (from != current && !(is_connection_space(from) && is_connection_space(current)))
            return std::nullopt;
        current = forward ? cmsGetPCS(leg) : cmsGetColorSpace(leg);
    }
    // For a single device profile this is its connection space, as the only leg runs forward.
    chain.output_space_ = current;
    return chain;
}

} // namespace vek_engine
