/*
 * Carries out the install in one pass and builds the text that tells how it went. The check for
 * control-scale folders already in place comes first, while nothing has been moved; after it a
 * failed step is noted and the work goes on, with no rollback. File moves and folder moves add to
 * one failure text, absent optional files to a second, and the two are joined at the end. One old
 * root, worked out from the install folder, serves the refusal text, the folder moves and the
 * clean-up.
 */
#include "FileMoves.h"

#include "InstallerStrings.h"

#include <iterator>
#include <utility>

namespace mendrel {
namespace {

// The server reads its start-up file "stdcmd.ps" from its own folder, so
// that is where the fix puts it.
constexpr FileMove moves[] = {
    {"/Corvath", "/Tesk", "/VaronyxProfessionalServer", "Exe failed to transfer.\r\n"},
    {"/CorvathFrench.dll", "/TeskFrench.dll", "/French.dll", "French DLL failed to transfer.\r\n",
     "French DLL is not part of this build.\r\n"},
    {"/CorvathItalian.dll", "/TeskItalian.dll", "/Italian.dll",
     "Italian DLL failed to transfer.\r\n", "Italian DLL is not part of this build.\r\n"},
    {"/CorvathGerman.dll", "/TeskGerman.dll", "/German.dll", "German DLL failed to transfer.\r\n",
     "German DLL is not part of this build.\r\n"},
    {"/CorvathSpanish.dll", "/TeskSpanish.dll", "/Spanish.dll",
     "Spanish DLL failed to transfer.\r\n", "Spanish DLL is not part of this build.\r\n"},
    {"/startup.ps", "/startup.ps", "/psfs/startup.ps", "Startup failed to transfer.\r\n",
     "Startup is not part of this build.\r\n"},
    {"/stdcmd.ps", "/stdcmd.ps", "/stdcmd.ps", "Stdcmd failed to transfer.\r\n"},
    {"/Corvathstrings.ENGLISH", "/Teskstrings.ENGLISH", "/strings.ENGLISH", nullptr},
    {"/Corvathstrings.FRENCH", "/Teskstrings.FRENCH", "/strings.FRENCH", nullptr},
    {"/Corvathstrings.ITALIAN", "/Teskstrings.ITALIAN", "/strings.ITALIAN", nullptr},
    {"/Corvathstrings.GERMAN", "/Teskstrings.GERMAN", "/strings.GERMAN", nullptr},
    {"/Corvathstrings.SPANISH", "/Teskstrings.SPANISH", "/strings.SPANISH", nullptr},
    {"/Corvathlogobar.jpg", "/Tesklogobar.jpg", "/WebInterface/logobar.jpg", nullptr},
};

constexpr char product_name[] = "Varonyx Professional Server";
constexpr const char* scale_folders[] = {"/CMYKControlScales", "/GrayscaleControlScales"};
// Paired by index with scale_folders, so both arrays must keep the same length and order.
constexpr const char* scale_failure_lines[] = {cmyk_folder_failed_line, grey_folder_failed_line};

} // namespace

// The span views a constant array of static storage, so it stays valid for the life of the
// program.
std::span<const FileMove> file_moves() {
    return moves;
}

// Stripping every trailing character found in the product name would glue a
// folder such as "/D/Lars" into "/D/LColor/ControlScales"; the product's own
// folder gives way to its parent, any other folder is kept whole.
std::string old_control_scale_root(const std::string& install_folder) {
    const size_t last = install_folder.find_last_of("/\\");
    const std::string last_part =
        last == std::string::npos ? install_folder : install_folder.substr(last + 1);
    // With "/opt/Varonyx Professional Server" the base is "/opt/" and the result
    // "/opt/Color/ControlScales"; "/D/Lars" gives "/D/Lars/Color/ControlScales". The comparison is
    // exact, case included. A bare product name without a separator leaves an empty base, hence a
    // relative result.
    const std::string base =
        last_part == product_name
            ? install_folder.substr(0, last == std::string::npos ? 0 : last + 1)
            : install_folder + "/";
    return base + "Color/ControlScales";
}

std::string folders_in_place_text(const std::vector<std::string>& present,
                                  const std::string& old_root) {
    std::string folders;
    for (const std::string& folder : present)
        folders += "    " + folder + "\r\n";
    std::string text = installer_string(ids_folders_in_place);
    // Only the first occurrence of each mark is replaced, and a text lacking a mark is left as it
    // is.
    for (const auto& [mark, value] :
         {std::pair<std::string, std::string>{"%1", folders}, {"%2", old_root}})
        if (const size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), value);
    return text;
}

std::string install_fix(const std::string& install_folder, bool redorudar_build,
                        const InstallerServices& services, bool* refused) {
    FileSystem& files = services.files;
    // Spelt as the server's folder is; the file system finds it whatever its case.
    const std::string psfs = install_folder + "/psfs";
    const std::string old_root = old_control_scale_root(install_folder);
    std::vector<std::string> present;
    for (const char* folder : scale_folders)
        if (files.exists(psfs + folder))
            present.push_back(psfs + folder);
    // Written before either way out, so the caller can rely on it after a refusal and after a full
    // run alike.
    if (refused != nullptr)
        *refused = !present.empty();
    if (!present.empty())
        return folders_in_place_text(present, old_root);

    // Without its current folder the installer cannot name its files, and
    // every move fails.
    const std::optional<std::string> here = services.current_folder.get();
    // Kept apart from not_built so that an absent optional file does not turn a successful install
    // into a failed one.
    std::string failures;
    std::string not_built;
    for (const FileMove& move : moves) {
        // The table's names begin with "/", so they are appended as they stand: from "/tmp/fix"
        // the other build's first source is "/tmp/fix/Tesk".
        const std::string source =
            here ? *here + (redorudar_build ? move.redorudar_source : move.dud_source) : "";
        if (here && files.move_file(source, install_folder + move.target))
            continue;
        // Asked only once the move has failed: a source that exists but could not be moved still
        // counts as a failure, and a row with neither line is passed over silently.
        if (here && move.not_built_line != nullptr && !files.exists(source))
            not_built += move.not_built_line;
        else if (move.failure_line != nullptr)
            failures += move.failure_line;
    }

    // These moves depend on the install folder alone, so they run even when file moves failed or
    // the current folder is unknown.
    for (size_t i = 0; i < std::size(scale_folders); ++i)
        if (!files.move_folder(old_root + scale_folders[i], psfs + scale_folders[i]))
            failures += scale_failure_lines[i];
    // The old root is "Color/ControlScales": neither folder stays behind empty.
    files.remove_empty_folder(old_root);
    // The inner folder has to go first, because its parent is not empty until then. For
    // "/opt/Color/ControlScales" the cut at the last "/" leaves "/opt/Color".
    files.remove_empty_folder(old_root.substr(0, old_root.find_last_of('/')));

    // The success text has no line end of its own while failure lines do, so one is added when
    // more follows. The next "\r\n" then makes a blank line: "Install Successful.\r\n\r\nStartup
    // is not part of this build.\r\n".
    std::string report =
        failures.empty() ? std::string(install_successful_text) + (not_built.empty() ? "" : "\r\n")
                         : failures;
    if (!not_built.empty())
        report += "\r\n" + not_built;
    return report;
}

} // namespace mendrel
