#pragma once
// The token maps of the summary sheet's two kinds of section: one for each
// input method (its name, kind, place and the settings its jobs get) and one
// for each printer (names, connection, page counters, the media in each tray,
// the calibration per media type and the alignment per tray). The sheet
// (SummarySheet.h) expands its templates with them.
//
// Every value the templates put between "(" and ")" is escaped for a
// PostScript string here, labels included: names, folders and texts from
// plug-ins and translations may hold "\", "(", ")" or line ends, and the
// interpreter must print them as they are rather than run what follows. The
// exceptions are VARL, which is "%%" or absent so that a template line it
// opens becomes a comment, and the printer's multi-line values, which are
// PostScript lines whose own texts are escaped one by one.
//
// The fillers empty the map first. They run on the user-interface thread on
// copies of the items; no list lock is held while they ask the plug-ins.

#include <cstdint>
#include <ctime>
#include <map>
#include <span>
#include <string>

class InputMethod;
class Printer;

namespace forms {

using TokenMap = std::map<std::string, std::string>;

// Catalogue text 572 for a flag whose low byte is non-zero, else 573.
std::string yes_no_text(int32_t flag);
// Text made safe inside a PostScript string ("\", "(", ")" and control
// characters escaped); the printed text is the one given.
std::string escape_summary_text(const std::string& text);
// The same for a wide text, narrowed first.
std::string escape_summary_text(const std::wstring& text);
// A time as the sheet shows it: catalogue texts 450, two blanks and 451 as
// the strftime format of the local time, at most 127 characters.
std::string summary_date_text(std::time_t t);
// A calibration as the printer section shows it: the date of stamp, " -- "
// and catalogue text 10 with the whole days and the hours ("%.1f") while
// days is below 999, else catalogue text 13 (never calibrated).
std::string calibration_age_text(long double days, std::time_t stamp);
// A page counter of a printer plug-in: 0 or more as the number, -2 as
// catalogue text 13, any other negative answer as text 115.
std::string page_counter_text(int32_t answer);

// A label of a section: its token and its catalogue text.
struct SummaryLabel {
    const char* key;
    uint32_t text;
};
// Each label's text with the catalogue's label suffix (text 980), escaped.
void add_summary_labels(TokenMap& tokens, std::span<const SummaryLabel> labels);

void fill_input_method_summary(TokenMap& tokens, InputMethod& input_method);
void fill_printer_summary(TokenMap& tokens, const Printer& printer);

} // namespace forms
