// The roles tests make many verifiers; the production iteration count would
// take seconds each under the sanitizers. One test still uses the default.
#include "core/PasswordVerifier.h"

namespace {

const bool lowered = [] {
    password_verifier::set_new_verifier_iterations(1000);
    return true;
}();

} // namespace
