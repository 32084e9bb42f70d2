#pragma once
// Which plate of a separated job a page is, for the marks drawn on it. Each
// page setup holds a queue of the job's plates (the processor fills it) and
// takes one plate from it for every page it is called for.

#include "rip/marks/SeparationsQueue.h"

#include <string>

class IHvPSPageDevice;

struct PagePlate {
    // The job names its plates (the queue's HasSeparations).
    bool separated = false;
    // The plate's name; "" when the job is not separated or the queue ran out.
    std::string name;
    // The page gets the frames and texts of the marks: every page of a
    // composite job; of a separated job the "Black" plate when its plates are
    // recombined, else every named plate.
    bool frame_plate = true;
};

// Pops page markers and then the plate of this page from the queue.
PagePlate take_page_plate(StdSeparationsQueue& queue, IHvPSPageDevice& page_device);

// "Cyan", "Magenta", "Yellow" or "Black".
bool is_process_plate(const std::string& name);
