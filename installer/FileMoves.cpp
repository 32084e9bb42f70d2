#include "FileMoves.h"

#include "InstallerStrings.h"

#include <iterator>

namespace mendrel {
namespace {

constexpr FileMove moves[] = {
    {"/Corvath", "/Tesk", "/VaronyxProfessionalServer", "Exe failed to transfer.\r\n"},
    {"/CorvathFrench.dll", "/TeskFrench.dll", "/French.dll", "French DLL failed to transfer.\r\n"},
    {"/CorvathItalian.dll", "/TeskItalian.dll", "/Italian.dll", "Italian DLL failed to transfer.\r\n"},
    {"/CorvathGerman.dll", "/TeskGerman.dll", "/German.dll", "German DLL failed to transfer.\r\n"},
    {"/CorvathSpanish.dll", "/TeskSpanish.dll", "/Spanish.dll", "Spanish DLL failed to transfer.\r\n"},
    {"/startup.ps", "/startup.ps", "/Psfs/startup.ps", "Startup failed to transfer.\r\n"},
    {"/stdcmd.ps", "/stdcmd.ps", "/Psfs/stdcmd.ps", "Stdcmd failed to transfer.\r\n"},
    {"/Corvathstrings.ENGLISH", "/Teskstrings.ENGLISH", "/strings.ENGLISH", nullptr},
    {"/Corvathstrings.FRENCH", "/Teskstrings.FRENCH", "/strings.FRENCH", nullptr},
    {"/Corvathstrings.ITALIAN", "/Teskstrings.ITALIAN", "/strings.ITALIAN", nullptr},
    {"/Corvathstrings.GERMAN", "/Teskstrings.GERMAN", "/strings.GERMAN", nullptr},
    {"/Corvathstrings.SPANISH", "/Teskstrings.SPANISH", "/strings.SPANISH", nullptr},
    {"/Corvathlogobar.jpg", "/Tesklogobar.jpg", "/WebInterface/logobar.jpg", nullptr},
};

constexpr char product_name[] = "Varonyx Professional Server";
constexpr const char* scale_folders[] = {"/CMYKControlScales", "/GrayscaleControlScales"};
constexpr const char* scale_failure_lines[] = {cmyk_folder_failed_line, grey_folder_failed_line};

} // namespace

std::span<const FileMove> file_moves() { return moves; }

// Stripping every trailing character found in the product name would glue a
// folder such as "/D/Lars" into "/D/LColor/ControlScales"; the product's own
// folder gives way to its parent, any other folder is kept whole.
std::string old_control_scale_root(const std::string& install_folder) {
    const size_t last = install_folder.find_last_of("/\\");
    const std::string last_part =
        last == std::string::npos ? install_folder : install_folder.substr(last + 1);
    const std::string base = last_part == product_name
                                 ? install_folder.substr(0, last == std::string::npos ? 0 : last + 1)
                                 : install_folder + "/";
    return base + "Color/ControlScales";
}

std::string install_fix(const std::string& install_folder, bool redorudar_build,
                        const InstallerServices& services) {
    FileSystem& files = services.files;
    const std::string psfs = install_folder + "/Psfs";
    for (const char* folder : scale_folders)
        if (files.exists(psfs + folder))
            return installer_string(ids_folders_in_place);

    // Without its current folder the installer cannot name its files, and
    // every move fails.
    const std::optional<std::string> here = services.current_folder.get();
    std::string report;
    for (const FileMove& move : moves) {
        const bool moved =
            here && files.move_file(*here + (redorudar_build ? move.redorudar_source : move.dud_source),
                                    install_folder + move.target);
        if (!moved && move.failure_line != nullptr)
            report += move.failure_line;
    }

    const std::string old_root = old_control_scale_root(install_folder);
    for (size_t i = 0; i < std::size(scale_folders); ++i)
        if (!files.move_folder(old_root + scale_folders[i], psfs + scale_folders[i]))
            report += scale_failure_lines[i];
    files.remove_empty_folder(old_root);
    return report.empty() ? install_successful_text : report;
}

} // namespace mendrel
