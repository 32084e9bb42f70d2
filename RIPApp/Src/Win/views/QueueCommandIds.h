/*
 * Gives the numbers by which menus, keys and state rules name the same command: queue_main_menu
 * and queue_context_menu put them on items, queue_accelerators ties keys to some, and
 * queue_command_state switches on them. The two ranges at the end serve items that are made at run
 * time.
 */
#pragma once
// The command ids of the job-queue window's menus, keys and context menu,
// and the id ranges of the Input and Printer menus' run-time items.

#include "Win/layer/MenuTemplate.h"

#include <cstdint>

namespace queue_cmd {

inline constexpr uint32_t print_summary = 1;
inline constexpr uint32_t printer_status = 32771;
inline constexpr uint32_t rip_status = 32772;
inline constexpr uint32_t print_file = 32777;
inline constexpr uint32_t separations = 32780;
inline constexpr uint32_t preferences = 32781;
inline constexpr uint32_t print_next = 32784;
inline constexpr uint32_t job_log = 32786;
inline constexpr uint32_t delete_jobs = 32787;
inline constexpr uint32_t hold = 32788;
inline constexpr uint32_t edit_parameters = 32789;
inline constexpr uint32_t printing = 32790;
inline constexpr uint32_t spooling = 32791;
inline constexpr uint32_t attended = 32799;
inline constexpr uint32_t colour_target = 33809;
inline constexpr uint32_t system_log = 33813;
inline constexpr uint32_t clear_job_log = 33814;
inline constexpr uint32_t ripping = 33817;
inline constexpr uint32_t clear_system_log = 33818;
inline constexpr uint32_t users_guide = 33819;
inline constexpr uint32_t networking_guide = 33820;
inline constexpr uint32_t export_job_log = 33835;
inline constexpr uint32_t grey_target = 33836;
inline constexpr uint32_t role_administrator = 33839;
inline constexpr uint32_t role_operator = 33840;
inline constexpr uint32_t role_guest = 33841;
inline constexpr uint32_t export_system_log = 33848;
inline constexpr uint32_t named_job_sets = 33849;
inline constexpr uint32_t import_archive = 33850;
inline constexpr uint32_t repurpose_job = 33851;
inline constexpr uint32_t space_key = 33854;
inline constexpr uint32_t download_cid_font = 33855;
inline constexpr uint32_t about = 57664;
inline constexpr uint32_t exit_program = 57665;
inline constexpr uint32_t status_bar = 59393;

// Positions of the main menu's popups: the windows find them by position.
inline constexpr int file_popup = 0;
// The positions follow the order of the popups in queue_main_menu, from File at 0 to Help at 5. A
// popup inserted there shifts those after it, and these values have to change with it.
inline constexpr int queue_popup = 1;
inline constexpr int view_popup = 2;
inline constexpr int input_popup = 3;
inline constexpr int printer_popup = 4;
inline constexpr int help_popup = 5;

// The two ranges start 50 ids apart, so 32806 plus 49 ends at 32855, just before 32856. No named
// command above lies between 32806 and 32905, so a run-time item can't be taken for a fixed one.
inline constexpr ui::MenuIdRange input_items{32806, 49};
inline constexpr ui::MenuIdRange printer_items{32856, 49};

} // namespace queue_cmd
