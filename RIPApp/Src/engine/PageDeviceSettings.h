#pragma once
// What the PostScript asked of its page device, taken into the job's
// settings before the raster back end of a PostScript job is built: the
// printer type, resolution and anti-aliasing, page size, colour type,
// copies, duplexing, stapling and output bin. The PostScript pipeline calls
// it on its own thread under its message lock.

#include <cstdint>

class IHvPSPageDevice;
class IPrinterTypeAccess;
class Job;

// Answers the printer type the settings now name (the one the page device
// asked for when it exists, else the job's), or null when neither is
// loaded. A printer type that does not exist, or one that replaces the
// job's, is logged; a changed page size and duplexing turned off for a
// separated document become job warnings.
IPrinterTypeAccess* take_page_device_settings(Job& job, IHvPSPageDevice& device);

// The document's own page size, as the interpreter placed its first page on
// the job's media (the media's size when the document set none), becomes the
// job's measured page size. A document size the media neither holds nor is
// fitted to, either way up, becomes a job note naming both: the page prints
// on the media as the rotation and scale place it.
void take_document_page_size(Job& job, IHvPSPageDevice& device, IPrinterTypeAccess* type);

// The page device asks for separations: the document is separated or the
// PostScript requested them.
bool page_device_separations(IHvPSPageDevice& device);
