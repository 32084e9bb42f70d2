/*
 * Holds a fixed table pairing printer feature ids with their names and turns a printer's answers
 * into text for the diagnostic dump. The dump walks the table, asks the caller's function for each
 * id and appends one formatted line per answer. Nothing here changes after start-up, so no lock is
 * needed.
 */
#include "printers/PrinterFeatureNames.h"

#include <fmt/printf.h>

#include <iterator>

namespace {

// The row order is the order of the dump's lines; moving a row moves its line. Each name must
// match its id, since nothing else ties the two together.
constexpr PrinterFeatureName dump_order[] = {
    {HvHasMoreOptions, "HvHasMoreOptions"},
    {HvCanBeAligned, "HvCanBeAligned"},
    {HvIgnoreExclusive, "HvIgnoreExclusive"},
    {HvUsesCompression, "HvUsesCompression"},
    {HvReqXFactor, "HvReqXFactor"},
    {HvReqYFactor, "HvReqYFactor"},
    {HvHasCalibration, "HvHasCalibration"},
    {HvWarnIfUncorrected, "HvWarnIfUncorrected"},
    {HvNoUncorrectedProofFile, "HvNoUncorrectedProofFile"},
    {HvNoUncorrectedHotFolder, "HvNoUncorrectedHotFolder"},
    {HvNoUncorrectedSpooler, "HvNoUncorrectedSpooler"},
    {HvDoesCollating, "HvDoesCollating"},
    {HvSupportsHvPage, "HvSupportsHvPage"},
    {HvRequiresHvPage, "HvRequiresHvPage"},
    {HvDoesMultipleCopies, "HvDoesMultipleCopies"},
    {HvSupportsFrame, "HvSupportsFrame"},
    {HvSupportsLineByLine, "HvSupportsLineByLine"},
    {HvHasHighCapacityFeeder, "HvHasHighCapacityFeeder"},
    {HvHasExpandedImageArea, "HvHasExpandedImageArea"},
    {HvDoesDuplexing, "HvDoesDuplexing"},
    {HvHasStapler, "HvHasStapler"},
    {HvHasSorterStapler, "HvHasSorterStapler"},
    {HvHasMailboxes, "HvHasMailboxes"},
    {HvDoesFaceDownPrinting, "HvDoesFaceDownPrinting"},
    {HvHasSorter, "HvHasSorter"},
    {HvHasStacker, "HvHasStacker"},
    {HvHasTopTray, "HvHasTopTray"},
    {HvHasFinisher, "HvHasFinisher"},
    {HvHasFolder, "HvHasFolder"},
    {HvHasSingleCatchTray, "HvHasSingleCatchTray"},
    {HvHasOffsetCatchTray, "HvHasOffsetCatchTray"},
    {HvHasSignatureBookMaker, "HvHasSignatureBookMaker"},
    {HvHasPaperPunch, "HvHasPaperPunch"},
    {HvHasScanner, "HvHasScanner"},
    {HvCMYKPageCount, "HvCMYKPageCount"},
    {HvGrayPageCount, "HvGrayPageCount"},
    {HvDefaultSharpening, "HvDefaultSharpening"},
    {HvLowSharpenAlgorithm, "HvLowSharpenAlgorithm"},
    {HvMediumSharpenAlgorithm, "HvMediumSharpenAlgorithm"},
    {HvHighSharpenAlgorithm, "HvHighSharpenAlgorithm"},
};

} // namespace

std::span<const PrinterFeatureName> printer_feature_names() {
    // The span points at the static table, so it stays valid for as long as the program runs.
    return dump_order;
}

std::string format_feature_line(const PrinterFeatureName& feature, int32_t answer) {
    // For HvHasStapler and an answer of 1 this gives two spaces, GetFeature(HvHasStapler) = 1 and
    // a CR LF pair.
    return fmt::sprintf("  GetFeature(%s) = %d\r\n", feature.name, answer);
}

// Calls get_feature once per row, in table order. An exception from it, or an empty function, ends
// the dump and passes to the caller.
std::string format_feature_dump(const std::function<int32_t(int32_t id)>& get_feature) {
    std::string dump;
    for (const PrinterFeatureName& feature : dump_order)
        dump += format_feature_line(feature, get_feature(feature.id));
    return dump;
}
