#pragma once
// The engine's settings, as the server sets them through the vekSet entry
// points right after loading the engine. Every setting lives as long as the
// library stays loaded; nothing is kept between runs.
//
// What the settings do here:
//   total and black ink limit   percent; honoured at every node of a link
//                               whose output is CMYK (a total of 0 or of 400
//                               and more limits nothing)
//   cache path                  the folder of the link cache
//   black generation, GCR mode, GCR slider limit, retain integrity, black as
//   black only                  accepted and kept, not used: the black of a
//                               link is the black the profiles' own tables
//                               give
//   history path, log errors only, progress bar, launching a control panel
//   on an error, cache size, recent-use multiplier, ink onset, intents
//   choice, language            accepted, with no meaning for this engine
//
// The setters may run on any thread while another makes a link; each link
// creation works with a copy taken at its start.

#include <string>

namespace vek_engine {

struct Settings {
    int total_ink_limit = 0;
    int black_ink_limit = 100;
    int black_generation_choice = 0;
    int black_generation_gcr_mode = 0;
    int custom_gcr_slider_limit = 0;
    int retain_integrity = 0;
    int black_as_black_only = 0;
    std::string cache_path;   // UTF-8
    std::string history_path; // UTF-8
};

Settings current_settings();
void update_settings(void (*change)(Settings&, int), int value);
void set_cache_path(const std::string& folder);
void set_history_path(const std::string& folder);

} // namespace vek_engine
