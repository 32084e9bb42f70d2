#pragma once
// The media-size conversion preference applied to a job once, before it
// waits for a printer: the converted page size becomes the job's own (so the
// queue, the printer search and the page device all see the size the job
// prints on), with a job note that names the preference. The Scheduler calls
// it on its thread with the job checked out.

class IPrinterTypeAccess;
class Job;

// True when the page size changed.
bool apply_media_size_conversion(Job& job, IPrinterTypeAccess& type);
