#pragma once
// HVFSepsReader: the RIP stage behind the page writer of a job rendered as
// separations. The writer stores each page as a ".sep" file, one IFD per
// separation (Cyan 0, Magenta 1, Yellow 2, Black 3, spot colours from 4 on);
// this stage reads each such file back as one stream for the separations
// stage: a page begin of mode 16 naming the page's spot and process
// separations, then one line per page line carrying every separation of that
// line as the plane of its IFD, then a page end. The file is deleted once it
// has been read whole; a file that fails stays on disk.
//
// Stage body: wait for the job's begin and pass it on; then for each page
// the writer announces (its page messages are consumed), read its file. The
// job's end or a stop ends the stage through StdPoG's handling.
//
// Errors of a page file go up out of the stage body (StdPoG turns them into
// an exception message): the container's and TIFFUtil's, a file of more
// than 16 separations (0x80003), a separation whose ink set is not 2
// (0x80004). Made as HvObject<HVFSepsReader>; everything on its thread.

#include "foundation/StdPoG.h"

#include <cstdint>
#include <string>

class HVFSepsReader : public StdPoG {
public:
    HVFSepsReader();
    ~HVFSepsReader() override;

    void process() override;

private:
    void read_separations_page(const std::wstring& path, const std::wstring& name,
                               int32_t page_number);
};
