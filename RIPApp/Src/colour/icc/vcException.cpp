/*
 * Gives each exception class its fixed text. As what is virtual, a handler that catches a
 * vcException by reference gets the text of the class that was thrown.
 */
#include "vcException.h"

const char* vcException::what() const {
    return "vcException: Unknown Error";
}

const char* vcIccProfileReadError::what() const {
    return "vcException: Profile Read Error";
}

const char* vcIccProfileMiscError::what() const {
    return "vcException: Miscellaneous Error";
}

const char* vcIccProfileUnImpError::what() const {
    return "vcException: Unimplemented Error";
}

const char* vcDataError::what() const {
    return "vcException: Data Error";
}
