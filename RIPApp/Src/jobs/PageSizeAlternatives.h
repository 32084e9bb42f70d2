#pragma once
// A page size the printer's PPD lacks can be replaced by its metric or US
// counterpart: A4 by Letter, A3 by Tabloid, SRA3 by TabloidExtra and back,
// each also in its ".Transverse" form. The preference "AutoConvert" says which
// way (1 metric to US, 2 US to metric, anything else not at all). Pure
// functions of their arguments and that preference; any thread.

#include <cstdint>
#include <string>

class IHvPPDInfo;

// A row: the requested size, then its first and second alternative.
using PageSizeRow = const char* const[3];

// The two tables, six rows each.
extern const PageSizeRow metric_to_us_page_sizes[6];
extern const PageSizeRow us_to_metric_page_sizes[6];

// The first row whose requested size is exactly name; -1 when none.
int32_t find_page_size_row(const char* name, const PageSizeRow* table, int32_t row_count);

// The first alternative the PPD knows, else the second, else page_size
// itself; page_size too for a mode other than 1 or 2 and for a size in no row.
std::string substitute_page_size(const std::string& page_size, IHvPPDInfo& ppd, int32_t mode);
// The mode from the preference "AutoConvert" (0 while there are no preferences).
std::string substitute_page_size_auto(const std::string& page_size, IHvPPDInfo& ppd);
std::wstring substitute_page_size_w(const std::wstring& page_size, IHvPPDInfo& ppd);

// The text before the first "." ("A3.Transverse" gives "A3"); a name without
// one whole.
std::wstring page_size_base_name(const std::wstring& page_size);
