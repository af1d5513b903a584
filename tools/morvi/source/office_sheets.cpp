#include "source/office_sheets.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "base/zip_reader.h"
#include "messages/messages.h"
#include "source/office_files.h"
#include "source/xml_reader.h"

namespace {

// The sheet's size as Excel and LibreOffice Calc have it: a cell beyond
// is refused, an empty row or cell beyond (trailing repeats) ignored.
constexpr int64_t kMaxRows = 1048576;
constexpr int64_t kMaxColumns = 16384;
// The most spaces one text:s of an OpenDocument paragraph stands for.
constexpr int64_t kMaxSpaces = 1024;

// Booleans as a French spreadsheet shows them.
constexpr std::string_view kTrueText = "VRAI";
constexpr std::string_view kFalseText = "FAUX";

constexpr std::string_view kSheetMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kSheetMainStrict = "http://purl.oclc.org/ooxml/spreadsheetml/main";
constexpr std::string_view kRelationshipIds =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kRelationshipIdsStrict = "http://purl.oclc.org/ooxml/officeDocument/relationships";
constexpr std::string_view kPackageRelationships =
    "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view kSharedStringsType = "/sharedStrings";
constexpr std::string_view kWorkbookPart = "xl/workbook.xml";
constexpr std::string_view kWorkbookRelationsPart = "xl/_rels/workbook.xml.rels";
constexpr std::string_view kWorkbookFolder = "xl/";
constexpr std::string_view kSharedStringsPart = "xl/sharedStrings.xml";

constexpr std::string_view kOdsOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kOdsTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kOdsText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kOdsContentPart = "content.xml";

// A refusal of the file as a whole.
bool Refuse(CsvError* error, std::string why) {
  *error = {0, 0, std::move(why)};
  return false;
}

// The filled cells of a sheet by row, then column (both from 1), and the
// table they make.
class SheetCells {
 public:
  // False when the cell lies beyond the sheet or there are too many.
  bool Add(int64_t row, int64_t column, std::string text) {
    if (text.empty()) return true;
    text_ += text.size();
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns || ++count_ > kSheetMaxCells ||
        text_ > kSheetMaxText) {
      return false;
    }
    std::string& cell = rows_[static_cast<int>(row)][static_cast<int>(column)];
    cell = std::move(text);
    return true;
  }

  bool Fill(CsvTable* table, CsvError* error) const {
    table->rows.clear();
    size_t cells = 0;
    for (const auto& [row, columns] : rows_) {
      const int last = columns.rbegin()->first;
      cells += static_cast<size_t>(last);
      if (cells > kSheetMaxCells) return Refuse(error, Say(Msg::kSheetTooLarge, {{"limit", kSheetMaxCells}}));
      std::vector<CsvCell> cellsOfRow(static_cast<size_t>(last));
      for (int column = 1; column <= last; ++column) {
        cellsOfRow[static_cast<size_t>(column) - 1].row = row;
        cellsOfRow[static_cast<size_t>(column) - 1].column = column;
      }
      for (const auto& [column, text] : columns) cellsOfRow[static_cast<size_t>(column) - 1].text = text;
      table->rows.push_back(std::move(cellsOfRow));
    }
    return true;
  }

 private:
  std::map<int, std::map<int, std::string>> rows_;
  size_t count_ = 0;
  size_t text_ = 0;  // bytes of text in all
};

bool ReadPart(const ZipReader& zip, std::string_view name, XmlNode* root, CsvError* error) {
  std::string bytes;
  const ZipError read = zip.Read(name, kSheetPartLimit, &bytes);
  if (read != ZipError::kNone) return Refuse(error, ZipErrorText(read, name, kSheetPartLimit));
  int line = 0;
  if (!ParseXml(bytes, root, &line))
    return Refuse(error, Say(Msg::kSheetXml, {{"file", name}, {"line", line}}));
  return true;
}

bool OpenZip(std::string_view bytes, ZipReader* zip, CsvError* error) {
  const ZipError opened = zip->Open(bytes);
  return opened == ZipError::kNone || Refuse(error, ZipErrorText(opened));
}

// ---------------------------------------------------------------------------
// Office Open XML.

bool IsMain(const XmlNode& node, std::string_view name) {
  return node.Is(kSheetMain, name) || node.Is(kSheetMainStrict, name);
}

const XmlNode* MainChild(const XmlNode& node, std::string_view name) {
  const XmlNode* child = node.Child(kSheetMain, name);
  return child != nullptr ? child : node.Child(kSheetMainStrict, name);
}

// Text as Excel stores it: a character XML cannot hold written _xHHHH_
// (a line's carriage return _x000D_), and _x005F_ the '_' of such a text
// kept as it is.
std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned code = 0;
    if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_' &&
        std::from_chars(text.data() + i + 2, text.data() + i + 6, code, 16).ptr == text.data() + i + 6) {
      if (code < 0x80) {
        out += static_cast<char>(code);
      } else {
        // Beyond ASCII: as UTF-8; a surrogate or another odd code is kept as written.
        if (code >= 0xD800 && code <= 0xDFFF) {
          out += text[i];
          continue;
        }
        if (code < 0x800) {
          out += static_cast<char>(0xC0 | code >> 6);
        } else {
          out += static_cast<char>(0xE0 | code >> 12);
          out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        }
        out += static_cast<char>(0x80 | (code & 0x3F));
      }
      i += 6;
      continue;
    }
    out += text[i];
  }
  return out;
}

// The text of an element's children, runs only.
std::string TextOf(const XmlNode& node) {
  std::string text;
  for (const XmlNode& child : node.children) {
    if (child.isText) text += child.text;
  }
  return text;
}

// A shared or inline string: its <t>, or the <t> of each rich text run
// <r>; phonetic guides (<rPh>) are not the text.
std::string StringItem(const XmlNode& item) {
  std::string text;
  for (const XmlNode& child : item.children) {
    if (IsMain(child, "t")) {
      text += TextOf(child);
    } else if (IsMain(child, "r")) {
      if (const XmlNode* t = MainChild(child, "t")) text += TextOf(*t);
    }
  }
  return Unescape(text);
}

// "B3" as row 3, column 2; false for anything else.
bool ParseReference(std::string_view reference, int64_t* row, int64_t* column) {
  size_t i = 0;
  *column = 0;
  while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z' && *column <= kMaxColumns)
    *column = *column * 26 + (reference[i++] - 'A' + 1);
  if (i == 0 || i == reference.size()) return false;
  const char* end = reference.data() + reference.size();
  return std::from_chars(reference.data() + i, end, *row).ptr == end;
}

// What the first sheet's part is called: by the workbook's first <sheet>
// and the workbook's relationships.
bool FirstSheetPart(const ZipReader& zip, std::string* sheetPart, std::string* sharedPart, CsvError* error) {
  XmlNode workbook, relations;
  if (!ReadPart(zip, kWorkbookPart, &workbook, error)) return false;
  const XmlNode* sheets = MainChild(workbook, "sheets");
  const XmlNode* sheet = sheets != nullptr ? MainChild(*sheets, "sheet") : nullptr;
  if (sheet == nullptr) return Refuse(error, Say(Msg::kSheetNone));
  bool found = false;
  std::string_view id = sheet->Attribute(kRelationshipIds, "id", &found);
  if (!found) id = sheet->Attribute(kRelationshipIdsStrict, "id", &found);
  if (!ReadPart(zip, kWorkbookRelationsPart, &relations, error)) return false;
  sheetPart->clear();
  *sharedPart = std::string(kSharedStringsPart);
  for (const XmlNode& relation : relations.children) {
    if (!relation.Is(kPackageRelationships, "Relationship")) continue;
    const std::string_view target = relation.Attribute({}, "Target");
    // Targets are relative to the workbook's folder, or absolute from the
    // package's root.
    const std::string part = target.substr(0, 1) == "/" ? std::string(target.substr(1))
                                                        : std::string(kWorkbookFolder) + std::string(target);
    const std::string_view type = relation.Attribute({}, "Type");
    if (found && relation.Attribute({}, "Id") == id) *sheetPart = part;
    if (type.size() >= kSharedStringsType.size() &&
        type.substr(type.size() - kSharedStringsType.size()) == kSharedStringsType) {
      *sharedPart = part;
    }
  }
  if (sheetPart->empty()) {
    return Refuse(error, Say(Msg::kSheetBadValue, {{"file", kWorkbookPart}, {"value", id}}));
  }
  return true;
}

bool ReadSharedStrings(const ZipReader& zip, const std::string& part, std::vector<std::string>* strings,
                       CsvError* error) {
  if (zip.Find(part) == nullptr) return true;  // a workbook with no text has none
  XmlNode table;
  if (!ReadPart(zip, part, &table, error)) return false;
  for (const XmlNode& item : table.children) {
    if (IsMain(item, "si")) strings->push_back(StringItem(item));
  }
  return true;
}

// A cell's text, by its type (t): a shared string, an inline string, a
// formula's text, a boolean, an error or a date as stored, or a number.
bool CellText(const XmlNode& cell, const std::vector<std::string>& shared, const std::string& part,
              std::string* text, CsvError* error) {
  const std::string_view type = cell.Attribute({}, "t");
  const XmlNode* value = MainChild(cell, "v");
  const std::string stored = value != nullptr ? TextOf(*value) : std::string();
  if (type == "inlineStr") {
    const XmlNode* inlined = MainChild(cell, "is");
    *text = inlined != nullptr ? StringItem(*inlined) : std::string();
  } else if (value == nullptr) {
    text->clear();
  } else if (type == "s") {
    size_t index = 0;
    const char* end = stored.data() + stored.size();
    if (std::from_chars(stored.data(), end, index).ptr != end || index >= shared.size())
      return Refuse(error, Say(Msg::kSheetBadValue, {{"file", part}, {"value", stored}}));
    *text = shared[index];
  } else if (type == "str") {
    *text = Unescape(stored);
  } else if (type == "b") {
    *text = stored == "1" ? kTrueText : kFalseText;
  } else if (type == "e" || type == "d") {
    *text = stored;
  } else {
    *text = SheetNumberText(stored);
  }
  return true;
}

// ---------------------------------------------------------------------------
// OpenDocument.

// Repeats of a row or cell: 1 when not given.
int64_t Repeats(const XmlNode& node, std::string_view attribute) {
  const std::string_view given = node.Attribute(kOdsTable, attribute);
  int64_t count = 1;
  if (given.empty() ||
      std::from_chars(given.data(), given.data() + given.size(), count).ptr != given.data() + given.size() ||
      count < 1) {
    return 1;
  }
  return count;
}

// A paragraph's text: its runs, spaces (text:s, text:c of them), tabs and
// line breaks, and the text of the spans and links inside it.
void ParagraphText(const XmlNode& node, std::string* text) {
  for (const XmlNode& child : node.children) {
    if (text->size() > kSheetMaxText) return;  // refused by SheetCells::Add
    if (child.isText) {
      *text += child.text;
    } else if (child.Is(kOdsText, "s")) {
      const std::string_view given = child.Attribute(kOdsText, "c");
      int64_t spaces = 1;
      if (!given.empty()) std::from_chars(given.data(), given.data() + given.size(), spaces);
      text->append(static_cast<size_t>(std::clamp<int64_t>(spaces, 1, kMaxSpaces)), ' ');
    } else if (child.Is(kOdsText, "tab")) {
      *text += '\t';
    } else if (child.Is(kOdsText, "line-break")) {
      *text += '\n';
    } else if (child.Is(kOdsOffice, "annotation")) {
      continue;  // a comment on the cell, not its text
    } else {
      ParagraphText(child, text);
    }
  }
}

// A cell's text: its paragraphs, one a line. Covered cells (hidden under
// a merged one) show nothing.
std::string OdsCellText(const XmlNode& cell) {
  std::string text;
  if (!cell.Is(kOdsTable, "table-cell")) return text;
  bool first = true;
  for (const XmlNode& child : cell.children) {
    if (!child.Is(kOdsText, "p")) continue;
    if (!first) text += '\n';
    first = false;
    ParagraphText(child, &text);
  }
  return text;
}

// The rows of a table, or of a group of rows within it, from *row on.
bool OdsRows(const XmlNode& parent, int64_t* row, SheetCells* cells) {
  for (const XmlNode& node : parent.children) {
    if (node.Is(kOdsTable, "table-header-rows") || node.Is(kOdsTable, "table-rows") ||
        node.Is(kOdsTable, "table-row-group")) {
      if (!OdsRows(node, row, cells)) return false;
      continue;
    }
    if (!node.Is(kOdsTable, "table-row")) continue;
    const int64_t rowRepeats = Repeats(node, "number-rows-repeated");
    bool filled = false;
    for (int64_t r = 0; r < rowRepeats; ++r) {
      int64_t column = 1;
      for (const XmlNode& cell : node.children) {
        if (!cell.Is(kOdsTable, "table-cell") && !cell.Is(kOdsTable, "covered-table-cell")) continue;
        const int64_t cellRepeats = Repeats(cell, "number-columns-repeated");
        const std::string text = OdsCellText(cell);
        if (text.empty()) {
          column += std::min(cellRepeats, kMaxColumns + 1);
          continue;
        }
        filled = true;
        for (int64_t c = 0; c < cellRepeats; ++c) {
          if (!cells->Add(*row + r, column++, text)) return false;
        }
      }
      // An empty row repeated (the rest of the sheet, as Calc writes it)
      // is counted, not walked.
      if (!filled) break;
    }
    *row += std::min(rowRepeats, kMaxRows + 1);
  }
  return true;
}

}  // namespace

// Read with strtod and written with printf's "%.15g" (what to_chars gives
// with that precision), which every platform's library has. Only what
// from_chars would read, whole: no blank, plus sign, hexadecimal, infinity
// or NaN; morvi sets no locale, so the point is '.' both ways.
std::string SheetNumberText(std::string_view stored) {
  const std::string number(stored);
  const size_t first = !number.empty() && number[0] == '-' ? 1 : 0;
  const bool plain = first < number.size() && number.find_first_of("xX") == std::string::npos &&
                     (std::isdigit(static_cast<unsigned char>(number[first])) || number[first] == '.');
  char* end = nullptr;
  double value = plain ? std::strtod(number.c_str(), &end) : 0;
  if (end != number.c_str() + number.size() || !std::isfinite(value)) return number;
  if (value == 0) value = 0;  // no "-0"
  char digits[64];
  const int written = std::snprintf(digits, sizeof digits, "%.15g", value);
  std::string text(digits, static_cast<size_t>(std::max(written, 0)));
  for (char& c : text) {
    if (c == '.') c = ',';
    if (c == 'e') c = 'E';
  }
  return text;
}

bool ReadXlsxSheet(std::string_view bytes, CsvTable* table, CsvError* error) {
  ZipReader zip;
  if (!OpenZip(bytes, &zip, error)) return false;
  std::string sheetPart, sharedPart;
  if (!FirstSheetPart(zip, &sheetPart, &sharedPart, error)) return false;
  std::vector<std::string> shared;
  if (!ReadSharedStrings(zip, sharedPart, &shared, error)) return false;
  XmlNode worksheet;
  if (!ReadPart(zip, sheetPart, &worksheet, error)) return false;
  const XmlNode* data = MainChild(worksheet, "sheetData");
  SheetCells cells;
  int64_t row = 0;
  if (data != nullptr) {
    for (const XmlNode& rowNode : data->children) {
      if (!IsMain(rowNode, "row")) continue;
      const std::string_view number = rowNode.Attribute({}, "r");
      // Rows and cells without a reference follow the one before.
      if (number.empty() || std::from_chars(number.data(), number.data() + number.size(), row).ptr !=
                                number.data() + number.size())
        ++row;
      int64_t column = 0;
      for (const XmlNode& cell : rowNode.children) {
        if (!IsMain(cell, "c")) continue;
        const std::string_view reference = cell.Attribute({}, "r");
        if (reference.empty()) {
          ++column;
        } else if (!ParseReference(reference, &row, &column)) {
          return Refuse(error, Say(Msg::kSheetBadValue, {{"file", sheetPart}, {"value", reference}}));
        }
        std::string text;
        if (!CellText(cell, shared, sheetPart, &text, error)) return false;
        if (!cells.Add(row, column, std::move(text)))
          return Refuse(error, Say(Msg::kSheetTooLarge, {{"limit", kSheetMaxCells}}));
      }
    }
  }
  return cells.Fill(table, error);
}

bool ReadOdsSheet(std::string_view bytes, CsvTable* table, CsvError* error) {
  ZipReader zip;
  if (!OpenZip(bytes, &zip, error)) return false;
  XmlNode content;
  if (!ReadPart(zip, kOdsContentPart, &content, error)) return false;
  const XmlNode* body = content.Child(kOdsOffice, "body");
  const XmlNode* spreadsheet = body != nullptr ? body->Child(kOdsOffice, "spreadsheet") : nullptr;
  const XmlNode* sheet = spreadsheet != nullptr ? spreadsheet->Child(kOdsTable, "table") : nullptr;
  if (sheet == nullptr) return Refuse(error, Say(Msg::kSheetNone));
  SheetCells cells;
  int64_t row = 1;
  if (!OdsRows(*sheet, &row, &cells))
    return Refuse(error, Say(Msg::kSheetTooLarge, {{"limit", kSheetMaxCells}}));
  return cells.Fill(table, error);
}

bool ParseSheet(std::string_view bytes, CsvTable* table, CsvError* error) {
  switch (RecogniseOfficeDocument({}, bytes)) {
    case OfficeDocument::kExcel: return ReadXlsxSheet(bytes, table, error);
    case OfficeDocument::kOpenSheet: return ReadOdsSheet(bytes, table, error);
    default: return ParseCsv(bytes, table, error);
  }
}
