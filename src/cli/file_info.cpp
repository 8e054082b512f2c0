#include "cli/file_info.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "cli/shown_text.h"
#include "datafile/column_names.h"
#include "datafile/data_file_reader.h"

namespace vnt::cli {
namespace {

constexpr std::array<std::string_view, 8> codeNames = {"blank", "B", "L", "N", "G", "T", "H", "*"};

std::size_t codeIndex(char letter) {
  for (std::size_t i = 0; i < 8; ++i) {
    if (qualifierLetters[i] == letter) return i;
  }
  return 0;
}

std::string rightAligned(const std::string& text, std::size_t width) {
  return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
}

// "LATITUDE (column 2)", for a column numbered from 1.
std::string columnNumberAndName(const HeaderRecord& header, int column) {
  return columnListText(header, {column - 1});
}

// --- JSON ------------------------------------------------------------------------------

std::string jsonString(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string jsonColumns(const std::vector<int>& columns) {
  std::string list;
  for (const int column : columns) appendToList(list, std::to_string(column + 1), ",");
  return "[" + list + "]";
}

std::string jsonPair(std::int16_t latitude, std::int16_t longitude) {
  return "{\"latitude\":" + std::to_string(latitude) + ",\"longitude\":" + std::to_string(longitude) + "}";
}

}  // namespace

FileInfo inspectDataFile(OsFiles& os, const std::string& path) {
  FileInfo info;
  info.name = path;
  std::unique_ptr<DataFileReader> reader;
  try {
    reader = std::make_unique<DataFileReader>(os, path);
  } catch (const RunFailure& failure) {
    // A file that cannot be opened is not there to describe; one whose
    // header cannot be read is a damaged data file.
    if (failure.operation == Operation::open) throw;
    info.damage = failureReportLine(failure);
    return info;
  }
  info.headerRead = true;
  info.header = reader->header();
  const int n = reader->columnCount();
  for (int c = 0; c < n; ++c) info.columns.push_back(ColumnInfo{identifierText(info.header.columnIds[c]), {}});
  info.dialogueGuess = guessLatLongColumns(info.header.columnCount, info.header.columnIds);
  info.autoCandidates = latLongCandidates(info.header);

  DataRecord record;
  try {
    while (reader->readNextRecord(record)) {
      for (int c = 0; c < n; ++c) ++info.columns[c].codeCounts[codeIndex(record.qualifierCodes[c])];
    }
  } catch (const RunFailure& failure) {
    info.damage = failureReportLine(failure);
  }
  info.recordsRead = reader->recordsRead();
  return info;
}

std::string infoText(const FileInfo& info) {
  std::string text = shownName(info.name) + "\n";
  if (!info.headerRead) return text + "  damaged            " + info.damage.value_or("") + "\n";

  const HeaderRecord& header = info.header;
  const int recordCount = std::max<int>(header.recordCount, 0);
  text += "  file identifier    " + identifierText(header.fileId) + "\n";
  text += "  records            " + std::to_string(recordCount);
  if (info.damage) text += " (" + std::to_string(info.recordsRead) + " read)";
  text += "\n  columns            " + std::to_string(info.columns.size()) + "\n";
  if (!info.columns.empty()) {
    text += "    column  identifier";
    for (const std::string_view code : codeNames) text += rightAligned(std::string(code), 7);
    text += "\n";
    for (std::size_t c = 0; c < info.columns.size(); ++c) {
      text += rightAligned(std::to_string(c + 1), 10) + "  " + paddedTo(info.columns[c].identifier, 10);
      for (const std::int32_t count : info.columns[c].codeCounts) text += rightAligned(std::to_string(count), 7);
      text += "\n";
    }
  }
  text += "  latitude/longitude ";
  if (info.dialogueGuess.found()) {
    text += "the dialogue offers " + columnNumberAndName(header, info.dialogueGuess.latitudeColumn) + " and " +
            columnNumberAndName(header, info.dialogueGuess.longitudeColumn);
  } else {
    text += "the dialogue asks for both columns";
  }
  text += "\n                     --lat-long auto ";
  const LatLongCandidates& candidates = info.autoCandidates;
  if (candidates.single()) {
    text += "takes " + columnNumberAndName(header, candidates.latitudes.front() + 1) + " and " +
            columnNumberAndName(header, candidates.longitudes.front() + 1);
  } else {
    text += "finds LAT: " + columnListText(header, candidates.latitudes) +
            "; LONG: " + columnListText(header, candidates.longitudes);
  }
  text += "\n  damaged            " + info.damage.value_or("no") + "\n";
  return text;
}

std::string infoJson(const FileInfo& info) {
  std::string json = "{\"file\":" + jsonString(info.name);
  if (info.headerRead) {
    const HeaderRecord& header = info.header;
    json += ",\"fileId\":" + jsonString(identifierText(header.fileId));
    json += ",\"recordCount\":" + std::to_string(std::max<int>(header.recordCount, 0));
    json += ",\"recordsRead\":" + std::to_string(info.recordsRead);
    std::string columns;
    for (std::size_t c = 0; c < info.columns.size(); ++c) {
      std::string codes;
      for (std::size_t k = 0; k < codeNames.size(); ++k) {
        appendToList(codes, jsonString(codeNames[k]) + ":" + std::to_string(info.columns[c].codeCounts[k]), ",");
      }
      appendToList(columns,
                   "{\"number\":" + std::to_string(c + 1) + ",\"id\":" + jsonString(info.columns[c].identifier) +
                       ",\"codes\":{" + codes + "}}",
                   ",");
    }
    json += ",\"columns\":[" + columns + "],\"latLongGuess\":";
    json += info.dialogueGuess.found()
                ? jsonPair(info.dialogueGuess.latitudeColumn, info.dialogueGuess.longitudeColumn)
                : "null";
    const LatLongCandidates& candidates = info.autoCandidates;
    json += ",\"latLongAuto\":";
    json += candidates.single() ? jsonPair(static_cast<std::int16_t>(candidates.latitudes.front() + 1),
                                           static_cast<std::int16_t>(candidates.longitudes.front() + 1))
                                : "null";
    json += ",\"latLongCandidates\":{\"latitude\":" + jsonColumns(candidates.latitudes) +
            ",\"longitude\":" + jsonColumns(candidates.longitudes) + "}";
  } else {
    json += ",\"fileId\":null,\"recordCount\":null,\"recordsRead\":0,\"columns\":[],\"latLongGuess\":null,"
            "\"latLongAuto\":null,\"latLongCandidates\":null";
  }
  json += ",\"damaged\":" + (info.damage ? jsonString(*info.damage) : std::string("null"));
  return json + "}\n";
}

}  // namespace vnt::cli
