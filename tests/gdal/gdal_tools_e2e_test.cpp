// The plugin as GIS users meet it: GDAL's own programs (ogrinfo, ogr2ogr)
// and Python bindings load build/gdalplugins/ogr_VNT.so (GDAL_DRIVER_PATH)
// and read data files that vntmake wrote from random tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdal/damaged_data_files.h"
#include "gdal/gdal_test_support.h"
#include "gdal/layer_schema.h"
#include "support/outside_readers.h"
#include "support/program_runner.h"
#include "support/required_tool.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

std::string rightTrimmed(const std::string& text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// The table as vntmake's text: blanks in identifiers as "_", values exact.
std::string vntmakeText(const DataTable& table) {
  auto id = [](const std::string& text) {
    std::string word = text.empty() ? "_" : text;
    for (char& c : word) c = c == ' ' ? '_' : c;
    return word;
  };
  std::string text = "FILE " + id(table.fileId) + "\nCOLUMNS";
  for (const std::string& column : table.columnIds) text += " " + id(column);
  text += "\n";
  char number[32];
  for (const DataRow& row : table.rows) {
    text += id(row.primaryId) + " " + id(row.secondaryId) + " " + std::to_string(row.latitude) + " " +
            std::to_string(row.longitude);
    for (std::size_t c = 0; c < row.values.size(); ++c) {
      std::snprintf(number, sizeof number, " %.9g", static_cast<double>(row.values[c]));
      text += number;
      if (row.codes[c] != ' ') text += row.codes[c];
    }
    text += "\n";
  }
  return text;
}

class GdalTools : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("GDAL_DRIVER_PATH", VNT_GDAL_PLUGIN_DIR, 1); }

  void SetUp() override {
    ogrinfo = findProgram("ogrinfo");
    ogr2ogr = findProgram("ogr2ogr");
  }

  // Writes the table with vntmake as NAME and returns its path.
  std::string makeDataFile(const DataTable& table, const std::string& name) {
    writeFileBytes(dir / (name + ".txt"), vntmakeText(table));
    const ProgramRun run = runBuiltProgram(vntmakePath(), {name + ".txt", name}, "", dir.path());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return (dir / name).string();
  }

  ProgramRun run(const std::string& program, const std::vector<std::string>& arguments) {
    return runBuiltProgram(program, arguments, "", dir.path(), 120);
  }

  // The rows of a dataset as GDAL writes it to CSV (header row first).
  std::vector<std::vector<std::string>> asCsv(const std::string& path) {
    const ProgramRun converted = run(ogr2ogr, {"-f", "CSV", "/vsistdout/", path});
    EXPECT_EQ(converted.exitStatus, 0) << converted.err;
    return parseCsv(converted.out);
  }

  // Every record's identifiers, coordinates, values and codes, in order.
  void expectRows(const std::vector<std::vector<std::string>>& rows, const DataTable& table, const char* format) {
    SCOPED_TRACE(format);
    ASSERT_EQ(rows.size(), table.rows.size() + 1);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      SCOPED_TRACE("record " + std::to_string(r + 1));
      const DataRow& row = table.rows[r];
      const std::vector<std::string>& cells = rows[r + 1];
      ASSERT_EQ(cells.size(), 4 + 2 * row.values.size());
      EXPECT_EQ(cells[0], rightTrimmed(row.primaryId));
      EXPECT_EQ(cells[1], rightTrimmed(row.secondaryId));
      EXPECT_EQ(std::stol(cells[2]), row.latitude);
      EXPECT_EQ(std::stol(cells[3]), row.longitude);
      for (std::size_t c = 0; c < row.values.size(); ++c) {
        EXPECT_EQ(std::strtof(cells[4 + 2 * c].c_str(), nullptr), row.values[c]) << cells[4 + 2 * c];
        EXPECT_EQ(cells[5 + 2 * c], row.codes[c] == ' ' ? "" : std::string(1, row.codes[c]));
      }
    }
  }

  TempDir dir;
  std::string ogrinfo;
  std::string ogr2ogr;
};

TEST_F(GdalTools, OgrinfoSummary) {
  VNT_REQUIRE_TOOL(!ogrinfo.empty(), "ogrinfo (gdal-bin)");
  DataTable table = withLatLongColumns(randomTable(31, 6, 25), 2, 3);
  table.fileId = "MOSQ-84";
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    table.rows[r].values[1] = 39.0f + 0.25f * static_cast<float>(r);
    table.rows[r].values[2] = 106.0f + 0.5f * static_cast<float>(r % 7);
  }
  const std::string path = makeDataFile(table, "SAMPLE.VNT");
  const ProgramRun info = run(ogrinfo, {"-al", "-so", "-oo", "LONG_HEMISPHERE=WEST", path});
  ASSERT_EQ(info.exitStatus, 0) << info.err;
  EXPECT_NE(info.out.find("using driver `VNT' successful"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Layer name: MOSQ-84\n"), std::string::npos);
  EXPECT_NE(info.out.find("Geometry: Point\n"), std::string::npos);
  EXPECT_NE(info.out.find("Feature Count: 25\n"), std::string::npos);
  EXPECT_NE(info.out.find("ID[\"EPSG\",4326]"), std::string::npos);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const DataRow& row : table.rows) {
    minX = std::min(minX, -row.values[2]);
    maxX = std::max(maxX, -row.values[2]);
    minY = std::min(minY, row.values[1]);
    maxY = std::max(maxY, row.values[1]);
  }
  char extent[160];
  std::snprintf(extent, sizeof extent, "Extent: (%f, %f) - (%f, %f)\n", static_cast<double>(minX),
                static_cast<double>(minY), static_cast<double>(maxX), static_cast<double>(maxY));
  EXPECT_NE(info.out.find(extent), std::string::npos) << extent << info.out;
  for (const char* field : {"PRIME_ID: String (8.0)", "SECND_ID: String (8.0)", "LAT_DMS: Integer (0.0)",
                            "LON_DMS: Integer (0.0)", "LATITUDE: Real (0.0)",
                            "LATITUDE_Q: String (1.0)", "LONGITUD: Real (0.0)"}) {
    EXPECT_NE(info.out.find(std::string(field) + "\n"), std::string::npos) << field;
  }
}

TEST_F(GdalTools, CountWithoutReadingTheRecords) {
  VNT_REQUIRE_TOOL(!ogrinfo.empty(), "ogrinfo (gdal-bin)");
  // The header announces 32767 records and the file holds none: the
  // summary says so without an error, since it reads no record.
  writeFileBytes(dir / "HEADER.VNT", container({headerBytes("ONLYHEAD", 32767, {"CU", "ZN"})}));
  const ProgramRun info = run(ogrinfo, {"-so", "HEADER.VNT", "ONLYHEAD"});
  EXPECT_EQ(info.exitStatus, 0) << info.err;
  EXPECT_NE(info.out.find("Feature Count: 32767\n"), std::string::npos) << info.out;
  EXPECT_EQ(info.err, "");
}

TEST_F(GdalTools, Ogr2ogrGivesEveryValueCodeAndIdentifier) {
  VNT_REQUIRE_TOOL(!ogr2ogr.empty(), "ogr2ogr (gdal-bin)");
  const struct {
    const char* what;
    DataTable table;
  } tables[] = {
      {"12 columns with points", withLatLongColumns(randomTable(41, 12, 150), 1, 2)},
      {"100 columns", randomTable(42, 100, 40)},
      {"0 records", randomTable(43, 5, 0)},
  };
  const struct {
    const char* format;
    const char* output;
  } formats[] = {
      {"GPKG", "out.gpkg"}, {"CSV", "out.csv"}, {"GeoJSON", "out.geojson"}, {"ESRI Shapefile", "out_shp"}};
  for (const auto& t : tables) {
    SCOPED_TRACE(t.what);
    const std::string path = makeDataFile(t.table, "TABLE.VNT");
    for (const auto& f : formats) {
      std::filesystem::remove_all(dir / f.output);
      const ProgramRun converted = run(ogr2ogr, {"-f", f.format, f.output, path});
      ASSERT_EQ(converted.exitStatus, 0) << f.format << ": " << converted.err;
      expectRows(asCsv(f.output), t.table, f.format);
    }
  }
}

TEST_F(GdalTools, DamagedFilesGiveTheFailureReportAndNoCrash) {
  VNT_REQUIRE_TOOL(!ogr2ogr.empty(), "ogr2ogr (gdal-bin)");
  for (const DamagedDataFile& c : damagedDataFiles()) {
    SCOPED_TRACE(c.what);
    writeFileBytes(dir / "DAMAGED.VNT", c.bytes);
    std::filesystem::remove(dir / "out.csv");
    const ProgramRun converted = run(ogr2ogr, {"-f", "CSV", "out.csv", "DAMAGED.VNT"});
    EXPECT_FALSE(converted.timedOut);
    EXPECT_EQ(converted.endingSignal, 0);
    EXPECT_EQ(converted.exitStatus, 1);
    EXPECT_NE(converted.err.find(failureWords(c.code, "DAMAGED.VNT", c.description)), std::string::npos)
        << converted.err;
  }
}

TEST_F(GdalTools, ArchivesThroughGdalsVirtualFiles) {
  VNT_REQUIRE_TOOL(!ogrinfo.empty(), "ogrinfo (gdal-bin)");
  const std::string python = findProgram("python3");
  VNT_REQUIRE_TOOL(!python.empty(), "python3");
  makeDataFile(randomTable(61, 3, 17), "ZIPPED.VNT");
  const ProgramRun zipped = run("/usr/bin/python3", {"-c",
                                                     "import zipfile\n"
                                                     "with zipfile.ZipFile('data.zip', 'w') as z:\n"
                                                     "    z.write('ZIPPED.VNT', 'dir/ZIPPED.VNT')\n"});
  ASSERT_EQ(zipped.exitStatus, 0) << zipped.err;
  const ProgramRun info = run(ogrinfo, {"-so", "-al", "/vsizip/data.zip/dir/ZIPPED.VNT"});
  EXPECT_EQ(info.exitStatus, 0) << info.err;
  EXPECT_NE(info.out.find("Feature Count: 17\n"), std::string::npos) << info.out;
}

TEST_F(GdalTools, PythonBindingsReadTwoFilesInTwoThreads) {
  const ProgramRun bindings = run("/usr/bin/python3", {"-c", "from osgeo import ogr"});
  VNT_REQUIRE_TOOL(bindings.exitStatus == 0, "python3-gdal");
  const DataTable first = withLatLongColumns(randomTable(71, 30, 800), 3, 4);
  const DataTable second = randomTable(72, 100, 300);
  const std::string firstPath = makeDataFile(first, "FIRST.VNT");
  const std::string secondPath = makeDataFile(second, "SECOND.VNT");
  const ProgramRun read = run("/usr/bin/python3", {std::string(VNT_SOURCE_DIR) + "/tests/gdal/read_in_threads.py",
                                                   firstPath, secondPath});
  ASSERT_EQ(read.exitStatus, 0) << read.err;
  std::vector<std::vector<std::string>> lines;
  std::size_t start = 0;
  while (start < read.out.size()) {
    const std::size_t end = read.out.find('\n', start);
    std::vector<std::string> cells;
    std::size_t from = start;
    for (;;) {
      const std::size_t bar = read.out.find('|', from);
      if (bar == std::string::npos || bar > end) {
        cells.push_back(read.out.substr(from, end - from));
        break;
      }
      cells.push_back(read.out.substr(from, bar - from));
      from = bar + 1;
    }
    lines.push_back(cells);
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), first.rows.size() + second.rows.size());
  std::size_t line = 0;
  for (const DataTable* table : {&first, &second}) {
    for (std::size_t r = 0; r < table->rows.size(); ++r, ++line) {
      const DataRow& row = table->rows[r];
      const std::vector<std::string>& cells = lines[line];
      ASSERT_EQ(cells.size(), 6 + 2 * row.values.size()) << line;
      EXPECT_EQ(cells[1], std::to_string(r + 1));
      EXPECT_EQ(cells[2], rightTrimmed(row.primaryId));
      EXPECT_EQ(std::stol(cells[4]), row.latitude);
      for (std::size_t c = 0; c < row.values.size(); ++c) {
        EXPECT_EQ(std::stod(cells[6 + 2 * c]), gdal::decimalValue(row.values[c]));
        EXPECT_EQ(cells[7 + 2 * c], row.codes[c] == ' ' ? "" : std::string(1, row.codes[c]));
      }
    }
  }
}

}  // namespace
}  // namespace vnt::testing
