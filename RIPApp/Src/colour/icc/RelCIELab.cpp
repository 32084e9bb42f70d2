/*
 * Passes one white to lab_ as both reference and media white, with a zero black point.
 */
#include "RelCIELab.h"

RelCIELab::RelCIELab(const Coord3& media_white) {
    lab_.set_black_point(Coord3(0.0));
    lab_.set_reference_white(media_white);
    lab_.set_media_white(media_white);
}
