/*
 * Reduces HVLab2 to plain CIELAB: with equal whites, its sliding white stands still.
 */
#include "CIELab.h"

CIELab::CIELab() {
    lab_.set_black_point(Coord3(0.0));
}

CIELab::CIELab(const Coord3& white) : CIELab() {
    set_white(white);
}

void CIELab::set_white(const Coord3& white) {
    lab_.set_reference_white(white);
    lab_.set_media_white(white);
}
