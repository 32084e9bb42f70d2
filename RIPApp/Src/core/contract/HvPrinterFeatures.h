#pragma once
// The printer feature ids: the numbered questions the server asks a printer
// plug-in's type object (IHvPrinterType::GetFeature) and its printer
// instances (IHvPrinter::GetFeature). A flag answers 0 when the device lacks
// the feature, which is also the answer to an id the plug-in does not know;
// the value ids answer numbers.

#include <cstdint>

enum HvPrinterFeature : int32_t {
    // The type is accepted whatever the server build's press model; asked of
    // the type object only, while the types are registered.
    HvIgnoreExclusive = -1,
    // The printer settings offer the plug-in's own options.
    HvHasMoreOptions = 1,
    HvUsesCompression = 7,
    HvReqXFactor = 8,
    HvReqYFactor = 9,
    HvHasCalibration = 10,
    HvWarnIfUncorrected = 11,
    HvNoUncorrectedProofFile = 12,
    HvNoUncorrectedHotFolder = 13,
    HvNoUncorrectedSpooler = 14,
    HvDoesCollating = 15,
    HvDoesDuplexing = 16,
    // 1 or more when a stapler is present.
    HvHasStapler = 17,
    // The printer settings offer page alignment.
    HvCanBeAligned = 18,
    // The page output takes whole pages (IHvPageOutput::OutputPage), or only
    // whole pages.
    HvSupportsHvPage = 101,
    HvRequiresHvPage = 102,
    // The device makes the copies itself.
    HvDoesMultipleCopies = 103,
    HvSupportsFrame = 104,
    HvSupportsLineByLine = 105,
    // Sharpening: with HvDefaultSharpening non-zero the plug-in names the
    // algorithm of each level (and that value is the sharpness a new job
    // starts with); with it 0 the server chooses.
    HvLowSharpenAlgorithm = 125,
    HvMediumSharpenAlgorithm = 126,
    HvHighSharpenAlgorithm = 127,
    HvDefaultSharpening = 128,
    // Values of a printer instance: its count of colour and of grey pages.
    HvCMYKPageCount = 1000,
    HvGrayPageCount = 1001,
    HvHasMailboxes = 2000,
    HvDoesFaceDownPrinting = 2001,
    HvHasSorter = 2002,
    // The sorter-stapler output bin "SRT" is offered.
    HvHasSorterStapler = 2003,
    HvHasStacker = 2004,
    HvHasTopTray = 2005,
    HvHasFinisher = 2006,
    HvHasFolder = 2007,
    HvHasSingleCatchTray = 2008,
    HvHasOffsetCatchTray = 2009,
    HvHasSignatureBookMaker = 2010,
    HvHasPaperPunch = 2011,
    HvHasScanner = 2012,
    HvHasHighCapacityFeeder = 2013,
    HvHasExpandedImageArea = 2014,
};
