#pragma once
// A page's size matched against the page sizes of its printer type, and the
// printable area the marks are placed in. The printer type answers in inches;
// these functions work in points (72 to the inch). They only call the type.

#include <cstdint>

class IHvPSPrinterTypeInfo;

// The index of the type's page size within 1 point of width by height, or -1.
// A size fed with the wanted edge first is taken at once; otherwise the last
// match fed the other way round is the answer.
int32_t find_page_size_index(IHvPSPrinterTypeInfo& type, double width, double height,
                             bool long_edge_feed);

// A leading edge (of the page device or a page size) of 1 or 3 feeds the long
// edge first.
bool is_long_edge_feed(int32_t leading_edge);

struct PrintableArea {
    double left_margin = 0;
    double top_margin = 0;
    double width = 0;
    double height = 0;
};

// The printable area of the type's page size of this size, or of a custom page
// of this size when the type has none.
PrintableArea find_printable_area(IHvPSPrinterTypeInfo& type, double width, double height,
                                  int32_t leading_edge);
