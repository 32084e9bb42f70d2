#pragma once
// A page the server hands over (IHvPage, opened on its page file) written out
// as a TIFF file: its size, resolution and colour mode, and its strips read
// as they are stored and decoded by the threads that pack them, with the
// page's progress told as rows are handed on.

#include "PageFiling.h"
#include "TiffPage.h"

#include <string>

class IHvPage;
class IHvProgress;

namespace virtual_press {

// Writes the page into file, flushed to disk, and answers its format. Throws std::runtime_error
// with the reason when the page cannot be read or the file not written; a
// strip that claims more rows than the page has is such a failure, and so
// is a page of separation plates.
PageFormat copy_page(IHvPage& page, IHvProgress* progress, PageFile& file);

} // namespace virtual_press
