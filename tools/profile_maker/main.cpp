// profile_maker: makes the ICC profiles a fresh installation offers, for one
// press model: sRGB and the CMYK source profiles in Profiles/Source of the
// colour folder, the press's paper profiles in Profiles/Destination, and the
// CMYK links of the basic colour mode (short-run colour to each paper) in
// ICCDeviceLinks, and the conversion profiles of separated jobs (measured
// colour to the press's CMYK) in Conversions, one for each media class of
// the press's PPD, named "<printer type>_<media class>". The
// names are the ones the server's media table asks for, from the compiled
// catalogue and the press model's data. The server's colour folder is the
// "Color" folder beside its program folder.
//
//   profile_maker <catalogue file> <DUD11x0 | RedoRudar12> <colour folder> <PPD file>

#include "Conditions.h"
#include "ProfileWriter.h"

#include "core/PressModel.h"
#include "foundation/TextCatalogue.h"
#include "platform/AtomicSave.h"
#include "platform/Unicode.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace profile_maker;

// Beside the target first, so a broken run never leaves half a profile.
void write_profile(const fs::path& folder, const std::wstring& name,
                   const std::vector<uint8_t>& bytes) {
    fs::create_directories(folder);
    const fs::path target = folder / platform::to_utf8(name);
    if (const int error = platform::save_file(target.string(), bytes.data(), bytes.size()))
        throw std::runtime_error("cannot write " + target.string() + ": " + std::strerror(error));
}

const PressModel* model_named(const char* name) {
    if (std::strcmp(name, "DUD11x0") == 0)
        return &didav_dud_11x0_model();
    if (std::strcmp(name, "RedoRudar12") == 0)
        return &reved_redorudar_12_model();
    return nullptr;
}

void make_profiles(const PressModel& model, const fs::path& colour) {
    const fs::path sources = colour / "Profiles" / "Source";
    const fs::path destinations = colour / "Profiles" / "Destination";
    const fs::path links = colour / "ICCDeviceLinks";
    write_profile(sources, L"sRGB", make_srgb_profile({"sRGB", {}, {}}));

    std::set<std::wstring> source_names;
    std::set<std::wstring> link_names;
    for (const MediaDefaultsRow& row : model.media_defaults) {
        source_names.insert(get_text(row.text_ids[3]));
        // Media that share a link (the bonds) share its first paper.
        const std::wstring link = get_text(row.text_ids[1]);
        if (link_names.insert(link).second)
            write_profile(links, link,
                          make_device_link(short_run_condition(), press_condition(row.media_type),
                                           {platform::to_utf8(link), {}, {}}));
        const std::wstring paper = format_text1(row.text_ids[4], model.media_model_name);
        write_profile(destinations, paper,
                      make_output_profile(
                          press_condition(row.media_type),
                          {platform::to_utf8(paper), row.media_type, in_every_language(paper)}));
    }
    for (const std::wstring& name : source_names)
        write_profile(
            sources, name,
            make_output_profile(short_run_condition(), {platform::to_utf8(name), {}, {}}));
}

// Each media class of the PPD's media types with the first media type of it.
std::map<std::string, std::string> media_classes(const fs::path& ppd) {
    std::ifstream in(ppd, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the PPD " + ppd.string());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::regex media(R"(/MediaType\s*\(([^)]*)\)\s*/MediaClass\s*\(([^)]*)\))");
    std::map<std::string, std::string> classes;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), media);
         it != std::sregex_iterator(); ++it)
        classes.emplace((*it)[2].str(), (*it)[1].str());
    return classes;
}

void make_conversions(const char* type_name, const fs::path& ppd, const fs::path& colour) {
    for (const auto& [media_class, media_type] : media_classes(ppd)) {
        const std::wstring name = platform::from_utf8(std::string(type_name) + "_" + media_class);
        write_profile(colour / "Conversions", name,
                      make_separation_link(press_condition(platform::from_utf8(media_type)),
                                           {platform::to_utf8(name), {}, {}}));
    }
}

} // namespace

int main(int argc, char** argv) {
    const PressModel* model = argc == 5 ? model_named(argv[2]) : nullptr;
    if (model == nullptr) {
        std::cerr << "usage: profile_maker <catalogue file> <DUD11x0 | RedoRudar12> <colour "
                     "folder> <PPD file>\n";
        return 2;
    }
    if (!open_text_catalogue(platform::from_utf8(argv[1]))) {
        std::cerr << "profile_maker: cannot read the catalogue " << argv[1] << '\n';
        return 1;
    }
    try {
        make_profiles(*model, argv[3]);
        make_conversions(argv[2], argv[4], argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "profile_maker: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
