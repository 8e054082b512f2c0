// The driver in-process (also under the sanitizers): the layer, its fields
// and features against the data file, the points, damaged files, and two
// datasets in two threads.
#include "gdal/vnt_driver.h"

#include <gtest/gtest.h>

#include <cpl_error.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "gdal/damaged_data_files.h"
#include "gdal/gdal_test_support.h"
#include "gdal/layer_schema.h"
#include "recordio/failure_codes.h"
#include "support/outside_readers.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

// Every feature of the layer against the table: identifiers, coordinates,
// values (the 32-bit value exactly) and codes, in record order, FID = record
// number.
void expectLayerHolds(OGRLayer& layer, const DataTable& table) {
  layer.ResetReading();
  const int n = static_cast<int>(table.columnIds.size());
  ASSERT_EQ(layer.GetLayerDefn()->GetFieldCount(), 4 + 2 * n);
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    SCOPED_TRACE("record " + std::to_string(r + 1));
    const DataRow& row = table.rows[r];
    Feature feature(layer.GetNextFeature());
    ASSERT_NE(feature, nullptr) << CPLGetLastErrorMsg();
    EXPECT_EQ(feature->GetFID(), static_cast<GIntBig>(r + 1));
    EXPECT_EQ(feature->GetFieldAsString(0), withoutTrailingBlanks(row.primaryId));
    EXPECT_EQ(feature->GetFieldAsString(1), withoutTrailingBlanks(row.secondaryId));
    EXPECT_EQ(feature->GetFieldAsInteger(2), row.latitude);
    EXPECT_EQ(feature->GetFieldAsInteger(3), row.longitude);
    for (int c = 0; c < n; ++c) {
      EXPECT_EQ(feature->GetFieldAsDouble(4 + 2 * c), gdal::decimalValue(row.values[c])) << c;
      const std::string code = row.codes[c] == ' ' ? "" : std::string(1, row.codes[c]);
      EXPECT_EQ(feature->GetFieldAsString(5 + 2 * c), code) << c;
    }
  }
  Feature end(layer.GetNextFeature());
  EXPECT_EQ(end, nullptr);
}

TEST(VntDriver, LayerFieldsAndFeatures) {
  for (auto [columns, rows] : {std::pair{7, 40}, {100, 30}, {5, 0}, {0, 3}}) {
    SCOPED_TRACE(std::to_string(columns) + " columns, " + std::to_string(rows) + " records");
    const DataTable table = randomTable(static_cast<std::uint32_t>(columns * 100 + rows), columns, rows);
    MemoryFile file("layer.vnt", dataFileBytes(table));
    Dataset dataset = openWithVnt(file.path());
    ASSERT_NE(dataset, nullptr) << CPLGetLastErrorMsg();
    EXPECT_STREQ(dataset->GetDriver()->GetDescription(), "VNT");
    ASSERT_EQ(dataset->GetLayerCount(), 1);
    OGRLayer& layer = *dataset->GetLayer(0);
    EXPECT_STREQ(layer.GetName(), "READER");
    EXPECT_EQ(layer.GetFeatureCount(), rows);
    EXPECT_TRUE(layer.TestCapability(OLCFastFeatureCount));
    OGRFeatureDefn& definition = *layer.GetLayerDefn();
    EXPECT_EQ(definition.GetGeomType(), wkbNone);
    EXPECT_STREQ(definition.GetFieldDefn(0)->GetNameRef(), "PRIME_ID");
    EXPECT_STREQ(definition.GetFieldDefn(1)->GetNameRef(), "SECND_ID");
    EXPECT_STREQ(definition.GetFieldDefn(2)->GetNameRef(), "LAT_DMS");
    EXPECT_STREQ(definition.GetFieldDefn(3)->GetNameRef(), "LON_DMS");
    EXPECT_EQ(definition.GetFieldDefn(2)->GetType(), OFTInteger);
    for (int c = 0; c < columns; ++c) {
      EXPECT_EQ(definition.GetFieldDefn(4 + 2 * c)->GetType(), OFTReal);
      EXPECT_EQ(definition.GetFieldDefn(5 + 2 * c)->GetType(), OFTString);
      EXPECT_EQ(definition.GetFieldDefn(5 + 2 * c)->GetWidth(), 1);
    }
    expectLayerHolds(layer, table);
    expectLayerHolds(layer, table);  // read again after ResetReading
  }
}

TEST(VntDriver, PointsFromTheGuessOrTheOptionsWithTheHemispheres) {
  DataTable table = withLatLongColumns(randomTable(7, 6, 20), 2, 5);
  table.rows[0].values[1] = -12.5f;  // a stored negative latitude
  table.rows[1].values[4] = 0.1f;
  MemoryFile file("points.vnt", dataFileBytes(table));
  const struct {
    const char* what;
    std::vector<const char*> options;
    int latitude, longitude;
    bool southern, western;
  } cases[] = {
      {"guessed", {}, 2, 5, false, false},
      {"southern and western", {"LAT_HEMISPHERE=SOUTH", "LONG_HEMISPHERE=WEST"}, 2, 5, true, true},
      {"columns by number", {"LAT=3", "LONG=1"}, 3, 1, false, false},
      {"columns by identifier", {"LAT=longitud", "LONG=LATITUDE", "LONG_HEMISPHERE=EAST"}, 5, 2, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<const char*> options = c.options;
    options.push_back(nullptr);
    Dataset dataset = openWithVnt(file.path(), options.data());
    ASSERT_NE(dataset, nullptr) << CPLGetLastErrorMsg();
    OGRLayer& layer = *dataset->GetLayer(0);
    ASSERT_EQ(layer.GetGeomType(), wkbPoint);
    const OGRSpatialReference* reference = layer.GetSpatialRef();
    ASSERT_NE(reference, nullptr);
    EXPECT_STREQ(reference->GetAuthorityCode(nullptr), "4326");
    OGREnvelope expectedExtent;
    for (const DataRow& row : table.rows) {
      Feature feature(layer.GetNextFeature());
      ASSERT_NE(feature, nullptr);
      const auto* point = feature->GetGeometryRef()->toPoint();
      double y = gdal::decimalValue(row.values[c.latitude - 1]);
      double x = gdal::decimalValue(row.values[c.longitude - 1]);
      if (c.southern) y = -std::fabs(y);
      if (c.western) x = -std::fabs(x);
      EXPECT_EQ(point->getX(), x);
      EXPECT_EQ(point->getY(), y);
      // The values themselves stay as stored.
      EXPECT_EQ(feature->GetFieldAsDouble(4 + 2 * (c.latitude - 1)), gdal::decimalValue(row.values[c.latitude - 1]));
      expectedExtent.Merge(x, y);
    }
    OGREnvelope extent;
    ASSERT_EQ(layer.GetExtent(&extent, TRUE), OGRERR_NONE);
    EXPECT_EQ(extent.MinX, expectedExtent.MinX);
    EXPECT_EQ(extent.MaxY, expectedExtent.MaxY);
    Feature first(layer.GetNextFeature());  // measuring the extent started the reading over
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetFID(), 1);
  }
}

TEST(VntDriver, WrongOptionsFailTheOpen) {
  MemoryFile file("options.vnt", dataFileBytes(sampleTable(3, 2)));
  const char* const options[] = {"LAT=9", "LONG=1", nullptr};
  CPLErrorReset();
  CPLPushErrorHandler(CPLQuietErrorHandler);
  Dataset dataset = openWithVnt(file.path(), options);
  CPLPopErrorHandler();
  EXPECT_EQ(dataset, nullptr);
  EXPECT_STREQ(CPLGetLastErrorMsg(), "LAT=9: the file has columns 1 to 3");
}

TEST(VntDriver, FeatureCountFromTheHeaderAlone) {
  // The header announces 5 records and the file holds none: the count does
  // not read them, the features do.
  MemoryFile file("count.vnt", container({headerBytes("COUNT", 5, {"A"})}));
  Dataset dataset = openWithVnt(file.path());
  ASSERT_NE(dataset, nullptr);
  CPLErrorReset();
  EXPECT_EQ(dataset->GetLayer(0)->GetFeatureCount(), 5);
  EXPECT_EQ(CPLGetLastErrorType(), CE_None);
  CPLPushErrorHandler(CPLQuietErrorHandler);
  Feature feature(dataset->GetLayer(0)->GetNextFeature());
  CPLPopErrorHandler();
  EXPECT_EQ(feature, nullptr);
  EXPECT_EQ(CPLGetLastErrorMsg(), failureWords(codes::endOfFile, file.path(), "end of file encountered"));
}

TEST(VntDriver, DamagedFilesGiveTheFailureReportsWordsAndEndTheFeatures) {
  for (const DamagedDataFile& c : damagedDataFiles()) {
    SCOPED_TRACE(c.what);
    MemoryFile file("DAMAGED.VNT", c.bytes);
    const std::string words = failureWords(c.code, file.path(), c.description);
    CPLErrorReset();
    CPLPushErrorHandler(CPLQuietErrorHandler);
    Dataset dataset = openWithVnt(file.path());
    if (c.featuresBefore < 0) {
      CPLPopErrorHandler();
      EXPECT_EQ(dataset, nullptr);
      EXPECT_EQ(CPLGetLastErrorMsg(), words);
      continue;
    }
    ASSERT_NE(dataset, nullptr);
    OGRLayer& layer = *dataset->GetLayer(0);
    for (int pass = 0; pass < 2; ++pass) {
      layer.ResetReading();
      for (int i = 0; i < c.featuresBefore; ++i) EXPECT_NE(Feature(layer.GetNextFeature()), nullptr);
      CPLErrorReset();
      EXPECT_EQ(Feature(layer.GetNextFeature()), nullptr);
      EXPECT_EQ(CPLGetLastErrorType(), CE_Failure);
      EXPECT_EQ(CPLGetLastErrorMsg(), words);
      CPLErrorReset();
      EXPECT_EQ(Feature(layer.GetNextFeature()), nullptr) << "the features end with the failure";
      EXPECT_EQ(CPLGetLastErrorType(), CE_None);
    }
    CPLPopErrorHandler();
  }
}

TEST(VntDriver, OtherFilesAreLeftToOtherDriversSilently) {
  MemoryFile text("points.csv", "X,Y\n1,2\n");
  MemoryFile binary("data.bin", "K\x05" "abcde\x05");
  for (const MemoryFile* file : {&text, &binary}) {
    CPLErrorReset();
    EXPECT_EQ(openWithVnt(file->path()), nullptr);
    EXPECT_EQ(CPLGetLastErrorType(), CE_None) << CPLGetLastErrorMsg();
  }
  // A data file under any name is recognised by its content.
  MemoryFile renamed("table.txt", dataFileBytes(sampleTable(2, 1)));
  useGdalWithVntDriver();
  Dataset any(GDALDataset::Open(renamed.path().c_str(), GDAL_OF_VECTOR));
  ASSERT_NE(any, nullptr);
  EXPECT_STREQ(any->GetDriver()->GetDescription(), "VNT");
}

TEST(VntDriver, NoUpdate) {
  MemoryFile file("UPDATE.VNT", dataFileBytes(sampleTable(2, 1)));
  useGdalWithVntDriver();
  static const char* const onlyVnt[] = {"VNT", nullptr};
  CPLPushErrorHandler(CPLQuietErrorHandler);
  Dataset dataset(GDALDataset::Open(file.path().c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE, onlyVnt));
  CPLPopErrorHandler();
  EXPECT_EQ(dataset, nullptr);
}

TEST(VntDriver, TwoDatasetsInTwoThreads) {
  const DataTable wide = randomTable(21, 100, 400);
  const DataTable narrow = withLatLongColumns(randomTable(22, 4, 3000), 1, 2);
  MemoryFile wideFile("wide.vnt", dataFileBytes(wide));
  MemoryFile narrowFile("narrow.vnt", dataFileBytes(narrow));
  useGdalWithVntDriver();
  auto readAll = [](const std::string& path, const DataTable& table) {
    for (int pass = 0; pass < 3; ++pass) {
      Dataset dataset = openWithVnt(path);
      ASSERT_NE(dataset, nullptr);
      expectLayerHolds(*dataset->GetLayer(0), table);
    }
  };
  std::thread first(readAll, wideFile.path(), std::cref(wide));
  std::thread second(readAll, narrowFile.path(), std::cref(narrow));
  first.join();
  second.join();
}

}  // namespace
}  // namespace vnt::testing
