#include "support/ProgramFolder.h"

namespace test_support {

ScopedProgramFolder::ScopedProgramFolder() : home_("VARONYX_HOME", folder_.path().c_str()) {}

} // namespace test_support
