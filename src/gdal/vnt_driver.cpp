// The driver, its dataset and its layer.
#include "gdal/vnt_driver.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "datafile/data_file_reader.h"
#include "gdal/file_identification.h"
#include "gdal/layer_schema.h"
#include "gdal/vsi_os_files.h"

namespace vnt::gdal {
namespace {

constexpr const char* driverName = "VNT";

// Field indexes of the fixed fields; a column's value field is at
// firstColumnField + 2 × column, its code field right after it.
constexpr int primeIdIndex = 0;
constexpr int secondIdIndex = 1;
constexpr int latitudeDmsIndex = 2;
constexpr int longitudeDmsIndex = 3;
constexpr int firstColumnField = 4;

void reportFailure(const RunFailure& failure) {
  CPLError(CE_Failure, CPLE_FileIO, "%s", failureReportLine(failure).c_str());
}

class VntLayer final : public OGRLayer {
 public:
  VntLayer(std::unique_ptr<VsiOsFiles> os, std::unique_ptr<DataFileReader> reader,
           std::optional<PointColumns> point, const std::string& name)
      : os_(std::move(os)), reader_(std::move(reader)), point_(point) {
    definition_ = new OGRFeatureDefn(name.c_str());
    definition_->Reference();
    SetDescription(definition_->GetName());
    addField(primeIdField, OFTString, 8);
    addField(secondIdField, OFTString, 8);
    addField(latitudeDmsField, OFTInteger, 0);
    addField(longitudeDmsField, OFTInteger, 0);
    for (const ColumnFieldNames& column : columnFieldNames(reader_->header())) {
      // A plain Real, not the Float32 subtype: GDAL writes that with 8
      // significant digits (CSV, for one), too few to give back every
      // 32-bit value; the value's shortest decimal (decimalValue) gives it
      // back.
      addField(column.value.c_str(), OFTReal, 0);
      addField(column.code.c_str(), OFTString, 1);
    }
    if (point_) {
      spatialReference_ = new OGRSpatialReference();
      spatialReference_->importFromEPSG(4326);
      spatialReference_->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
      definition_->SetGeomType(wkbPoint);
      definition_->GetGeomFieldDefn(0)->SetSpatialRef(spatialReference_);
    } else {
      definition_->SetGeomType(wkbNone);
    }
  }

  ~VntLayer() override {
    definition_->Release();
    if (spatialReference_ != nullptr) spatialReference_->Release();
  }

  OGRFeatureDefn* GetLayerDefn() override { return definition_; }

  void ResetReading() override {
    failed_ = false;
    try {
      reader_->rewindToFirstDataRecord();
    } catch (const RunFailure& failure) {
      fail(failure);
    }
  }

  OGRFeature* GetNextFeature() override {
    for (;;) {
      OGRFeature* feature = readFeature();
      if (feature == nullptr) return nullptr;
      if ((m_poFilterGeom == nullptr || FilterGeometry(feature->GetGeometryRef())) &&
          (m_poAttrQuery == nullptr || m_poAttrQuery->Evaluate(feature))) {
        return feature;
      }
      delete feature;
    }
  }

  // From the header: no record is read for it.
  GIntBig GetFeatureCount(int force) override {
    if (m_poFilterGeom != nullptr || m_poAttrQuery != nullptr) return OGRLayer::GetFeatureCount(force);
    return reader_->recordCount();
  }

  OGRErr GetExtent(OGREnvelope* extent, int force) override {
    if (!point_) return OGRERR_FAILURE;
    if (!extent_ && (!force || !measureExtent())) return OGRERR_FAILURE;
    if (!extent_->IsInit()) return OGRERR_FAILURE;  // no point at all
    *extent = *extent_;
    return OGRERR_NONE;
  }
  OGRErr GetExtent(int geometryField, OGREnvelope* extent, int force) override {
    if (geometryField == 0) return GetExtent(extent, force);
    return OGRLayer::GetExtent(geometryField, extent, force);
  }

  int TestCapability(const char* capability) override {
    if (EQUAL(capability, OLCFastFeatureCount)) return m_poFilterGeom == nullptr && m_poAttrQuery == nullptr;
    if (EQUAL(capability, OLCStringsAsUTF8)) return TRUE;
    if (EQUAL(capability, OLCFastGetExtent)) return extent_.has_value();
    return FALSE;
  }

 private:
  void addField(const char* name, OGRFieldType type, int width) {
    OGRFieldDefn field(name, type);
    field.SetWidth(width);
    definition_->AddFieldDefn(&field);
  }

  // A damaged file: GDAL's error with the failure report's words, and the
  // end of the features until the next ResetReading.
  void fail(const RunFailure& failure) {
    reportFailure(failure);
    failed_ = true;
  }

  // The next record as a feature, filters aside; null at the end or after a
  // failure.
  OGRFeature* readFeature() {
    if (failed_) return nullptr;
    try {
      if (!reader_->readNextRecord(record_)) return nullptr;
    } catch (const RunFailure& failure) {
      fail(failure);
      return nullptr;
    }
    auto feature = std::make_unique<OGRFeature>(definition_);
    feature->SetFID(reader_->recordsRead());
    feature->SetField(primeIdIndex, rowIdentifierText(record_.rowIds[0]).c_str());
    feature->SetField(secondIdIndex, rowIdentifierText(record_.rowIds[1]).c_str());
    feature->SetField(latitudeDmsIndex, record_.latLong[0]);
    feature->SetField(longitudeDmsIndex, record_.latLong[1]);
    const int n = reader_->columnCount();
    for (int c = 0; c < n; ++c) {
      feature->SetField(firstColumnField + 2 * c, decimalValue(record_.columnValues[c]));
      const char code[2] = {record_.qualifierCodes[c] == ' ' ? '\0' : record_.qualifierCodes[c], '\0'};
      feature->SetField(firstColumnField + 2 * c + 1, code);
    }
    if (point_) {
      auto* point = new OGRPoint(signedCoordinate(record_.columnValues[point_->longitude], point_->western),
                                 signedCoordinate(record_.columnValues[point_->latitude], point_->southern));
      point->assignSpatialReference(spatialReference_);
      feature->SetGeometryDirectly(point);
    }
    return feature.release();
  }

  // One pass over the records for the points' extent; reading starts again
  // at the first record afterwards.
  bool measureExtent() {
    OGREnvelope extent;
    bool read = true;
    try {
      reader_->rewindToFirstDataRecord();
      while (reader_->readNextRecord(record_)) {
        const double x = signedCoordinate(record_.columnValues[point_->longitude], point_->western);
        const double y = signedCoordinate(record_.columnValues[point_->latitude], point_->southern);
        if (std::isfinite(x) && std::isfinite(y)) extent.Merge(x, y);
      }
    } catch (const RunFailure& failure) {
      reportFailure(failure);
      read = false;
    }
    ResetReading();
    if (read) extent_ = extent;
    return read;
  }

  std::unique_ptr<VsiOsFiles> os_;
  std::unique_ptr<DataFileReader> reader_;
  std::optional<PointColumns> point_;
  OGRFeatureDefn* definition_ = nullptr;
  OGRSpatialReference* spatialReference_ = nullptr;
  DataRecord record_;
  bool failed_ = false;
  std::optional<OGREnvelope> extent_;
};

class VntDataset final : public GDALDataset {
 public:
  explicit VntDataset(std::unique_ptr<VntLayer> layer) : layer_(std::move(layer)) {}
  int GetLayerCount() override { return 1; }
  OGRLayer* GetLayer(int index) override { return index == 0 ? layer_.get() : nullptr; }
  int TestCapability(const char*) override { return FALSE; }

 private:
  std::unique_ptr<VntLayer> layer_;
};

int identify(GDALOpenInfo* info) {
  if (info->fpL == nullptr || info->bIsDirectory) return FALSE;
  return looksLikeDataFile(std::span<const std::uint8_t>(info->pabyHeader, static_cast<std::size_t>(info->nHeaderBytes)),
                           info->pszFilename);
}

GDALDataset* open(GDALOpenInfo* info) {
  // Read-only: an open for update is left to other drivers (GDAL's
  // programs then open the file for reading).
  if (info->eAccess == GA_Update || !identify(info)) return nullptr;
  try {
    auto os = std::make_unique<VsiOsFiles>();
    auto reader = std::make_unique<DataFileReader>(*os, info->pszFilename);
    PointOptions options;
    options.latitude = CSLFetchNameValue(info->papszOpenOptions, "LAT");
    options.longitude = CSLFetchNameValue(info->papszOpenOptions, "LONG");
    options.latitudeHemisphere = CSLFetchNameValue(info->papszOpenOptions, "LAT_HEMISPHERE");
    options.longitudeHemisphere = CSLFetchNameValue(info->papszOpenOptions, "LONG_HEMISPHERE");
    const std::optional<PointColumns> point = choosePointColumns(reader->header(), options);
    const std::string name = layerName(reader->header(), info->pszFilename);
    auto dataset = std::make_unique<VntDataset>(
        std::make_unique<VntLayer>(std::move(os), std::move(reader), point, name));
    dataset->SetDescription(info->pszFilename);
    return dataset.release();
  } catch (const RunFailure& failure) {
    reportFailure(failure);
  } catch (const OptionError& error) {
    CPLError(CE_Failure, CPLE_IllegalArg, "%s", error.what());
  } catch (const std::bad_alloc&) {
    CPLError(CE_Failure, CPLE_OutOfMemory, "out of memory while opening %s", info->pszFilename);
  }
  return nullptr;
}

constexpr const char* openOptions =
    "<OpenOptionList>"
    "  <Option name='LAT' type='string' description='Column that holds the latitude: its identifier or "
    "number (1 for the first column)'/>"
    "  <Option name='LONG' type='string' description='Column that holds the longitude: its identifier or "
    "number'/>"
    "  <Option name='LAT_HEMISPHERE' type='string-select' description='SOUTH makes every latitude negative; "
    "by default the stored signs stand'>"
    "    <Value>NORTH</Value><Value>SOUTH</Value>"
    "  </Option>"
    "  <Option name='LONG_HEMISPHERE' type='string-select' description='WEST makes every longitude negative; "
    "by default the stored signs stand'>"
    "    <Value>EAST</Value><Value>WEST</Value>"
    "  </Option>"
    "</OpenOptionList>";

}  // namespace

void registerVntDriver() {
  if (GDALGetDriverByName(driverName) != nullptr) return;
  auto* driver = new GDALDriver();
  driver->SetDescription(driverName);
  driver->SetMetadataItem(GDAL_DCAP_VECTOR, "YES");
  driver->SetMetadataItem(GDAL_DMD_LONGNAME, "VANTREL data file");
  driver->SetMetadataItem(GDAL_DMD_EXTENSION, "vnt");
  driver->SetMetadataItem(GDAL_DCAP_VIRTUALIO, "YES");
  driver->SetMetadataItem(GDAL_DMD_OPENOPTIONLIST, openOptions);
  driver->pfnIdentify = identify;
  driver->pfnOpen = open;
  GetGDALDriverManager()->RegisterDriver(driver);
}

}  // namespace vnt::gdal
