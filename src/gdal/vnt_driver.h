// The read-only GDAL vector driver "VNT" for VANTREL data files: one layer
// per file, a feature per data record. Built into the plugin ogr_VNT.so
// (vnt_plugin_main.cpp), and registered in-process by the tests.
#pragma once

#include <string>

#include "recordio/record_layer.h"

namespace vnt::gdal {

// Registers the driver with GDAL's driver manager, once (later calls do
// nothing).
void registerVntDriver();

// A failure report's words on one line, for a GDAL error message:
// "run-time error F6501: READ(SAMPLE.VNT) - end of file encountered".
std::string failureMessage(const RunFailure& failure);

}  // namespace vnt::gdal
