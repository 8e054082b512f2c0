// The read-only GDAL vector driver "VNT" for VANTREL data files: one layer
// per file, a feature per data record. Built into the plugin ogr_VNT.so
// (vnt_plugin_main.cpp), and registered in-process by the tests.
#pragma once

namespace vnt::gdal {

// Registers the driver with GDAL's driver manager, once (later calls do
// nothing).
void registerVntDriver();

}  // namespace vnt::gdal
