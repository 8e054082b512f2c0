// The plugin's entry points: GDAL loads ogr_VNT.so from its plugin folder
// (or GDAL_DRIVER_PATH) and calls RegisterOGRVNT, named after the file.
#include <cpl_port.h>

#include "gdal/vnt_driver.h"

extern "C" CPL_DLL void RegisterOGRVNT() { vnt::gdal::registerVntDriver(); }
extern "C" CPL_DLL void GDALRegisterMe() { vnt::gdal::registerVntDriver(); }
