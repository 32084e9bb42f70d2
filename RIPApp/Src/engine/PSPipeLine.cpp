#include "engine/PSPipeLine.h"

void PSPipeLine::choose_input_slot(IPrinterTypeAccess*) {}
