// Any bytes as a workbook: the first byte says how they are given, the
// rest are the whole file (0), or the XML of an Excel workbook's first
// sheet (1) or of an OpenDocument spreadsheet's content (2) put into a
// workbook made here, so that mutations reach the cell readers past the
// zip's CRCs. Either the file is refused as a whole with a reason, or its
// cells come in rows in order, numbered from column 1 without gaps, their
// text UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp1252.h"
#include "pack/zip_writer.h"
#include "source/office_sheets.h"
#include "source/xml_reader.h"

namespace {

// A zip of stored members, as morvi writes its own.
std::string StoredZip(const std::vector<std::pair<std::string, std::string_view>>& members) {
  std::vector<ZipFileToWrite> files;
  for (const auto& [name, data] : members) files.push_back({name, {data.begin(), data.end()}});
  std::vector<uint8_t> archive;
  std::string error;
  if (!WriteZipArchive(files, &archive, &error)) std::abort();
  return {archive.begin(), archive.end()};
}

constexpr std::string_view kWorkbook =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"a\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
constexpr std::string_view kRelations =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
constexpr std::string_view kShared =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>question</t></si>"
    "<si><r><t>r</t></r><r><t>\xC3\xA9ponse</t></r></si></sst>";

// workbook: a row ends at its last filled cell (a CSV file's may end with
// empty ones).
void Check(const std::string& bytes, bool (*read)(std::string_view, CsvTable*, CsvError*), bool workbook) {
  CsvTable table;
  CsvError error;
  if (!read(bytes, &table, &error)) {
    if (error.why.empty() || (workbook && (error.row != 0 || error.column != 0))) std::abort();
    return;
  }
  int lastRow = 0;
  for (const std::vector<CsvCell>& row : table.rows) {
    if (row.empty() || row.front().row <= lastRow) std::abort();
    lastRow = row.front().row;
    bool filled = false;
    for (size_t i = 0; i < row.size(); ++i) {
      if (row[i].row != lastRow || row[i].column != static_cast<int>(i) + 1) std::abort();
      if (!IsValidUtf8(row[i].text)) std::abort();
      filled = filled || !row[i].text.empty();
    }
    if (!filled || (workbook && row.back().text.empty())) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: Check(std::string(rest), ParseSheet, false); break;
    case 1:
      Check(StoredZip({{"xl/workbook.xml", kWorkbook},
                       {"xl/_rels/workbook.xml.rels", kRelations},
                       {"xl/sharedStrings.xml", kShared},
                       {"xl/worksheets/sheet1.xml", rest}}),
            ReadXlsxSheet, true);
      break;
    default:
      Check(
          StoredZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", rest}}),
          ReadOdsSheet, true);
      break;
  }
  return 0;
}
