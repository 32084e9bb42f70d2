/*
 * Works out a page's plate by consuming the job's queue, so a second call for the same page would
 * take the next page's plate.
 */
#include "rip/marks/PagePlate.h"

#include "core/contract/IHvPSPageDevice.h"

#include <algorithm>
#include <array>
#include <string_view>

PagePlate take_page_plate(StdSeparationsQueue& queue, IHvPSPageDevice& page_device) {
    PagePlate plate;
    plate.separated = queue.HasSeparations();
    if (!plate.separated)
        return plate;
    // An empty queue answers "", which is no marker, so the loop ends.
    do
        plate.name = queue.PopFront();
    while (plate.name == separations_page_marker);
    // With Cyan, Magenta, Yellow and Black queued, recombining gives true only for the fourth
    // page; otherwise all four get true.
    plate.frame_plate =
        page_device.GetRecombineSeparations() ? plate.name == "Black" : !plate.name.empty();
    return plate;
}

bool is_process_plate(const std::string& name) {
    constexpr std::array<std::string_view, 4> process_plates{"Cyan", "Magenta", "Yellow", "Black"};
    return std::find(process_plates.begin(), process_plates.end(), name) != process_plates.end();
}
