#pragma once
// The printing conditions the server's profiles are made from: the press on
// each of its papers, and the short-run offset print that jobs' CMYK data is
// taken to be made for.

#include "PrintingModel.h"

#include <string_view>

namespace profile_maker {

// The press on the paper of a media-type keyword ("NormalBond"); a keyword
// the table lacks gets the plain bond paper.
PrintingCondition press_condition(std::wstring_view media_type);

// Short-run offset on uncoated stock.
PrintingCondition short_run_condition();

} // namespace profile_maker
