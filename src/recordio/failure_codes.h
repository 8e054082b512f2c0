// The failure codes the program ends with, by name. A code is shown in the
// failure report as F followed by its four digits; failureDescription
// (record_layer.h) gives the text that follows it.
#pragma once

namespace vnt::codes {

// Typed answers read without an error branch.
constexpr int invalidInteger = 6101;
constexpr int invalidReal = 6103;

// Opening, reading and writing files.
constexpr int alreadyEnded = 6405;
constexpr int otherOpenFailure = 6406;
constexpr int wrongForm = 6407;
constexpr int notOpen = 6413;
constexpr int accessDenied = 6414;
constexpr int deviceNotAllowed = 6415;
constexpr int notFound = 6416;
constexpr int noHandles = 6417;
constexpr int printerMissing = 6418;
constexpr int badFraming = 6419;
// The existence test of a name failed for a reason other than "not there";
// guessing either way could overwrite a file the user was not asked about.
constexpr int existenceUnknown = 6420;
constexpr int cannotWrite = 6421;
constexpr int diskFull = 6422;
constexpr int readError = 6500;
constexpr int endOfFile = 6501;
constexpr int recordTooShort = 6508;

// A data file the record buffers or a writer's questions cannot take.
constexpr int tooManyColumns = 6512;
constexpr int tooFewColumns = 6513;

// A text record longer than the character buffer it is edited into.
constexpr int bufferOverrun = 6600;

}  // namespace vnt::codes
