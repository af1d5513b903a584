// Workbooks read as spreadsheets of questions: the first sheet of an .xlsx
// or an .ods file gives the cells a CSV file of the same table gives, and a
// damaged or hostile file is refused with what is wrong. The workbooks are
// made here: a small zip writer over zlib, and the parts each program
// writes.
#include "source/office_sheets.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/zip_reader.h"
#include "check/source_check.h"
#include "cli/authoring.h"
#include "messages/messages.h"
#include "source/source_formats.h"
#include "tool_test_support.h"

namespace {

// ---------------------------------------------------------------------------
// Zip files.

struct Member {
  std::string name;
  // Uncompressed content; the CRC-32 is computed from this before any deflating.
  std::string data;
  // The method number goes into both headers unchanged, so a value no reader handles can be
  // written; only 0, or asIs, keeps the data undeflated.
  uint16_t method = 8;  // deflated; 0 stored
  // Lies a damaged or hostile file tells in its directory.
  int64_t declaredSize = -1;  // the size once read; -1: the true one
  // Zero leaves the CRC right; any other value makes it disagree with the data.
  uint32_t crcChange = 0;     // xored into the true CRC-32
  // Written as the general purpose flags in both headers; bit 0 is the zip format's encryption
  // flag, set by the encrypted case below.
  uint16_t flags = 0;
  // Lets bytes that are no deflate stream be stored under method 8.
  bool asIs = false;  // data written as it is, whatever the method
};

std::string RawDeflate(const std::string& data) {
  z_stream z{};
  // Level 9 with -15 window bits makes zlib write raw deflate data without its own header and
  // checksum, as zip members hold it.
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // Sizing the buffer by deflateBound lets a single Z_FINISH call end the stream; it is then
  // trimmed to total_out.
  std::string out(deflateBound(&z, data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Appends v's low 16 bits little-endian: 0x0403 gives the bytes 03 then 04.
void Put16(std::string* out, uint32_t v) {
  *out += static_cast<char>(v & 0xFF);
  *out += static_cast<char>(v >> 8 & 0xFF);
}
// Low half first, so 0x04034B50 becomes the bytes 50 4B 03 04, the letters PK followed by 3 and 4.
void Put32(std::string* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Writes each member's local header and data in order while gathering its central directory record
// in a second string, then appends that directory and the end record pointing at it; with no data
// descriptor and no extra field, both headers carry the sizes and CRC directly.
std::string MakeZip(const std::vector<Member>& members) {
  std::string out, directory;
  for (const Member& m : members) {
    const std::string stored = m.method == 0 || m.asIs ? m.data : RawDeflate(m.data);
    // crc32 started from 0 gives the CRC of the uncompressed data, with crcChange xored in.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(m.data.data()),
                                                     static_cast<uInt>(m.data.size()))) ^
                         m.crcChange;
    const uint32_t size = static_cast<uint32_t>(m.declaredSize >= 0 ? m.declaredSize : m.data.size());
    // Where this member's local header starts, since out ends there at this point; the directory
    // record points back to it.
    const uint32_t offset = static_cast<uint32_t>(out.size());
    // Local header, then the central directory's record of the member.
    Put32(&out, 0x04034B50);
    // Version needed 20, flags, method, then time and date left at 0.
    for (uint32_t v : {20u, uint32_t{m.flags}, uint32_t{m.method}, 0u, 0u}) Put16(&out, v);
    // CRC, stored size, then the uncompressed size, which is declaredSize when one is given.
    for (uint32_t v : {crc, static_cast<uint32_t>(stored.size()), size}) Put32(&out, v);
    Put16(&out, static_cast<uint32_t>(m.name.size()));
    // No extra field.
    Put16(&out, 0);
    out += m.name + stored;
    Put32(&directory, 0x02014B50);
    // Version made by and version needed, flags, method, time and date.
    for (uint32_t v : {20u, 20u, uint32_t{m.flags}, uint32_t{m.method}, 0u, 0u}) Put16(&directory, v);
    for (uint32_t v : {crc, static_cast<uint32_t>(stored.size()), size}) Put32(&directory, v);
    // Name length, then extra field, comment, disk number and internal attributes, all 0.
    for (uint32_t v : {static_cast<uint32_t>(m.name.size()), 0u, 0u, 0u, 0u}) Put16(&directory, v);
    // External attributes.
    Put32(&directory, 0);
    Put32(&directory, offset);
    directory += m.name;
  }
  // The directory begins right after the last member's data.
  const uint32_t directoryAt = static_cast<uint32_t>(out.size());
  out += directory;
  Put32(&out, 0x06054B50);
  // Disk numbers 0 and 0, then the member count on this disk and in all.
  for (uint32_t v : {0u, 0u, static_cast<uint32_t>(members.size()), static_cast<uint32_t>(members.size())})
    Put16(&out, v);
  // Size and offset of the directory, then a comment length of 0; the end record is thus 22 bytes,
  // its last 6 being the offset's four and the comment length's two.
  Put32(&out, static_cast<uint32_t>(directory.size()));
  Put32(&out, directoryAt);
  Put16(&out, 0);
  return out;
}

// ---------------------------------------------------------------------------
// Workbooks as Excel and LibreOffice Calc write them, reduced to the parts
// a reader needs.

constexpr char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Wraps rows in the least worksheet XML that still carries the main namespace and the
// relationships prefix.
std::string Worksheet(const std::string& rows) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"") +
         kMain +
         "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheetData>" +
         rows + "</sheetData></worksheet>";
}

// Each item is raw XML inside si, so rich text runs can be given; a t="s" cell's value is the
// zero-based index into this list.
std::string SharedStrings(const std::vector<std::string>& items) {
  std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sst xmlns=\"") + kMain + "\">";
  for (const std::string& item : items) xml += "<si>" + item + "</si>";
  return xml + "</sst>";
}

// The workbook's members; its first sheet ("Questions") is sheet2.xml, as
// after a sheet was moved to the front, the other one holds "autre".
std::vector<Member> XlsxMembers(const std::string& firstSheet, const std::string& shared) {
  // workbook.xml lists Questions before Autre, so the first sheet must be found by that order, not
  // by sheetId or member order; its target is absolute (/xl/...) while the other's is relative to
  // xl/, so both forms must resolve, and the sharedStrings relationship is listed even when that
  // member is left out.
  std::vector<Member> members = {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
      {"xl/workbook.xml",
       std::string("<workbook xmlns=\"") + kMain +
           "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
           "<sheet name=\"Questions\" sheetId=\"2\" r:id=\"rId2\"/><sheet name=\"Autre\" sheetId=\"1\" "
           "r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
       "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
       "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
       "worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/>"
       "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
       "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml",
       Worksheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>autre</t></is></c></row>")},
      {"xl/worksheets/sheet2.xml", firstSheet},
  };
  // An empty shared argument means no shared strings member at all, which WithSheet relies on.
  if (!shared.empty()) members.push_back({"xl/sharedStrings.xml", shared});
  return members;
}

std::string Xlsx(const std::string& firstSheet, const std::string& shared = {}) {
  return MakeZip(XlsxMembers(firstSheet, shared));
}

std::string OdsContent(const std::string& tables) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.3\">"
         "<office:body><office:spreadsheet>" +
         tables + "</office:spreadsheet></office:body></office:document-content>";
}

std::string Ods(const std::string& tables) {
  // mimetype comes first and stored (method 0), as OpenDocument packages put it.
  return MakeZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", 0},
                  {"content.xml", OdsContent(tables)},
                  {"META-INF/manifest.xml", "<manifest/>"}});
}

// A row of an .ods table: cells of text, "" for an empty one.
std::string OdsRow(const std::vector<std::string>& cells) {
  std::string xml = "<table:table-row>";
  for (const std::string& cell : cells) {
    // An empty text gives a cell with no value type and no paragraph.
    xml += cell.empty() ? "<table:table-cell/>"
                        : "<table:table-cell office:value-type=\"string\"><text:p>" + cell +
                              "</text:p></table:table-cell>";
  }
  return xml + "</table:table-row>";
}

// The table's rows as "ROW: cell|cell|...", checking that each row's
// cells are numbered from column 1 without a gap.
std::vector<std::string> Rows(const CsvTable& table) {
  std::vector<std::string> rows;
  for (const std::vector<CsvCell>& cells : table.rows) {
    // The row number comes from the first cell; every cell must carry column i + 1 and that same
    // row, so a parser must fill gaps with empty cells, as row 1 with A and C filled reads "1:
    // a||c".
    std::string row = std::to_string(cells.at(0).row) + ":";
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(cells[i].column, static_cast<int>(i) + 1);
      EXPECT_EQ(cells[i].row, cells[0].row);
      row += (i == 0 ? " " : "|") + cells[i].text;
    }
    rows.push_back(row);
  }
  return rows;
}

struct SheetCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> rows;
};

TEST(OfficeSheets, CellsAreReadAsTheSheetShowsThem) {
  // In the first case a rich text item joins its runs and leaves out the phonetic rPh text,
  // _x0041_ decodes to A while _x005F_x0041_ keeps _x0041_ as text, and the str cell shows its
  // stored value rather than its formula; in the second, numbers take a decimal comma, a true
  // boolean reads VRAI, an error keeps its text, and G2, a formula with no value, adds no cell at
  // the row's end.
  const SheetCase cases[] = {
      {"xlsx: shared, inline and formula strings, rich text",
       Xlsx(Worksheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
                      "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Capitale de l'Italie ?</t></is></c>"
                      "<c r=\"B2\" t=\"str\"><f>\"Ro\"&amp;\"me\"</f><v>Rome</v></c></row>"
                      "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>2</v></c><c r=\"B3\" t=\"s\"><v>3</v></c></row>"),
            SharedStrings({"<t>question</t>", "<t>réponse</t>",
                           "<r><rPr><b/></rPr><t xml:space=\"preserve\">Gras </t></r><r><t>et fin</t></r>"
                           "<rPh sb=\"0\" eb=\"1\"><t>furigana</t></rPh>",
                           "<t>ligne 1\nligne 2 _x005F_x0041_ _x0041_</t>"})),
       {"1: question|réponse", "2: Capitale de l'Italie ?|Rome",
        "3: Gras et fin|ligne 1\nligne 2 _x0041_ A"}},
      {"xlsx: numbers as a French sheet shows them, booleans, errors",
       Xlsx(Worksheet("<row r=\"2\"><c r=\"A2\"><v>3.5</v></c><c r=\"B2\" t=\"n\"><v>42</v></c>"
                      "<c r=\"C2\" t=\"b\"><v>1</v></c><c r=\"D2\" t=\"e\"><v>#N/A</v></c>"
                      "<c r=\"E2\" s=\"1\"><v>0.30000000000000004</v></c><c r=\"F2\"><v>-2.5E-7</v></c>"
                      "<c r=\"G2\"><f>A2*0</f></c></row>")),
       {"2: 3,5|42|VRAI|#N/A|0,3|-2,5E-07"}},
      {"xlsx: gaps, empty cells and rows, rows and cells without a reference",
       Xlsx(Worksheet(
           "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c>"
           "<c r=\"C1\" t=\"inlineStr\"><is><t>c</t></is></c></row>"
           "<row r=\"3\"><c r=\"A3\" s=\"1\"/><c r=\"B3\" t=\"inlineStr\"><is><t></t></is></c></row>"
           "<row><c t=\"inlineStr\"><is><t>y</t></is></c><c><v>7</v></c></row>"
           "<row r=\"6\"><c r=\"AB6\" t=\"inlineStr\"><is><t>far</t></is></c></row>")),
       {"1: a||c", "4: y|7", "6: " + std::string(27, '|') + "far"}},
      {"xlsx: prefixed names, CDATA, entities and character references",
       Xlsx(std::string("<x:worksheet xmlns:x=\"") + kMain +
            "\"><!-- a comment --><x:sheetData><x:row r=\"1\"><x:c r=\"A1\" "
            "t=\"inlineStr\"><x:is><x:t><![CDATA[a<b]]> "
            "&amp; &lt;&#233;&#x2192;&quot;&apos;</x:t></x:is></x:c></x:row></x:sheetData></x:worksheet>"),
       {"1: a<b & <é→\"'"}},
      {"ods: header rows, repeats, spaces, covered cells, paragraphs; the first table only",
       Ods("<table:table table:name=\"Feuille1\"><table:table-column table:number-columns-repeated=\"3\"/>"
           "<table:table-header-rows>" +
           OdsRow({"Question", "Réponse"}) +
           "</table:table-header-rows>"
           "<table:table-row><table:table-cell><text:p>Deux<text:s text:c=\"3\"/>espaces<text:tab/>"
           "<text:span>fin</text:span><text:s/></text:p></table:table-cell>"
           "<table:table-cell office:value-type=\"float\" office:value=\"3.5\"><text:p>3,5</text:p>"
           "</table:table-cell></table:table-row>"
           "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
           "table:number-columns-repeated=\"2\"/><table:table-cell><text:p>x</text:p></table:table-cell>"
           "</table:table-row>"
           "<table:table-row><table:table-cell table:number-columns-spanned=\"2\"><text:p>fusion</text:p>"
           "<office:annotation><text:p>une note</text:p></office:annotation></table:table-cell>"
           "<table:covered-table-cell><text:p>cachée</text:p></table:covered-table-cell>"
           "<table:table-cell><text:p>a</text:p><text:p>b<text:line-break/>c</text:p></table:table-cell>"
           "</table:table-row>"
           "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
           "table:number-columns-repeated=\"1024\"/></table:table-row>" +
           OdsRow({"dernière"}) + "</table:table><table:table table:name=\"Feuille2\">" + OdsRow({"autre"}) +
           "</table:table>"),
       {"1: Question|Réponse", "2: Deux   espaces\tfin |3,5", "3: ||x", "4: ||x", "5: fusion||a\nb\nc",
        "1048576: dernière"}},
  };
  // In the gaps case row 3 holds only empty cells and is left out, the unnumbered row after it
  // becomes row 4, and AB6 is column 28, so 27 empty cells precede "far".
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(c.name);
    CsvTable table;
    CsvError error;
    ASSERT_TRUE(ParseSheet(c.bytes, &table, &error)) << error.why;
    // In the ods case the header row is row 1, a row repeated twice gives rows 3 and 4, the
    // annotation and the covered cell's text are dropped, paragraphs and line breaks become
    // newlines, and the 1048570 empty rows after row 5 add no rows but move the count, so
    // "dernière" lands on 1048576; the second table is never read.
    EXPECT_EQ(Rows(table), c.rows);
  }
}

// What no sheet stores as a number (a blank, a plus sign, hexadecimal,
// infinity, NaN, a cut exponent) is kept as it is.
TEST(OfficeSheets, NumbersAsAGeneralCellShowsThem) {
  const std::pair<const char*, const char*> cases[] = {
      {"3", "3"},        {"3.5", "3,5"},
      {"0.1", "0,1"},    {"0.30000000000000004", "0,3"},
      {"-0", "0"},       {"0.0001", "0,0001"},
      {"1E-5", "1E-05"}, {"123456789012345", "123456789012345"},
      {"1e15", "1E+15"}, {"12345678901234567", "1,23456789012346E+16"},
      {"abc", "abc"},    {"", ""},
      {" 3", " 3"},      {"+3", "+3"},
      {"0x10", "0x10"},  {"inf", "inf"},
      {"-nan", "-nan"},  {"1.5e", "1.5e"},
      {"3,5", "3,5"},    {"-", "-"},
  };
  // At most 15 significant digits are shown, so 0.30000000000000004 gives 0,3 and a 17-digit
  // integer turns to 1,23456789012346E+16 while a 15-digit one stays whole; 1E-5 gets a two-digit
  // exponent but 0.0001 stays plain, and text not stored as a number, such as +3 or 3,5, comes
  // back unchanged.
  for (const auto& [stored, shown] : cases) EXPECT_EQ(SheetNumberText(stored), shown) << stored;
}

// ---------------------------------------------------------------------------
// Damaged and hostile files.

std::string WithSheet(Member sheet) {
  // With no shared strings the list ends with sheet2.xml, the first sheet, so replacing the last
  // member swaps in the given sheet while keeping the workbook and its relationships.
  std::vector<Member> members = XlsxMembers({}, {});
  members.back() = std::move(sheet);
  return MakeZip(members);
}

TEST(OfficeSheets, DamagedFilesAreRefusedWithWhatIsWrong) {
  // The sheet the workbook lists first, which each damaged case replaces or names.
  constexpr char kSheetPart[] = "xl/worksheets/sheet2.xml";
  const std::string good = Xlsx(Worksheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"));
  std::string badDirectory = good;
  // The end record's last 6 bytes are the offset's four and the comment length's two, so size - 6
  // is the directory offset's lowest byte.
  badDirectory[badDirectory.size() - 6] = '\x7F';  // the directory's offset beyond the file
  // Beyond the limit once inflated, though small as stored.
  const std::string bomb = Worksheet(std::string(kSheetPartLimit, ' '));
  std::vector<Member> noWorkbook = XlsxMembers(Worksheet(""), {});
  // Index 1 is xl/workbook.xml.
  noWorkbook.erase(noWorkbook.begin() + 1);
  struct Damage {
    const char* name;
    std::string bytes;
    std::string why;
  };
  // Member initialisers run name, data, method, declaredSize, crcChange, flags, asIs: {..., 8, -1,
  // 0x1000} is deflated with its true size and a wrong CRC, {..., 8, 1000} is a bomb whose headers
  // claim 1000 bytes, which gives bad data rather than too large, and the trailing true stores the
  // undeflatable bytes under method 8; the cut-short file loses its end record and is not taken
  // for a zip.
  const Damage cases[] = {
      {"cut short", good.substr(0, good.size() / 2), Say(Msg::kZipNotZip)},
      {"directory offset", badDirectory, Say(Msg::kZipDamaged)},
      {"CRC", WithSheet({kSheetPart, Worksheet(""), 8, -1, 0x1000}),
       Say(Msg::kZipCrcMismatch, {{"file", kSheetPart}})},
      {"CRC, stored", WithSheet({kSheetPart, Worksheet(""), 0, -1, 1}),
       Say(Msg::kZipCrcMismatch, {{"file", kSheetPart}})},
      {"deflate bomb", WithSheet({kSheetPart, bomb}),
       Say(Msg::kZipTooLarge, {{"file", kSheetPart}, {"limit", kSheetPartLimit}})},
      {"deflate bomb declared small", WithSheet({kSheetPart, bomb, 8, 1000}),
       Say(Msg::kZipBadData, {{"file", kSheetPart}})},
      {"size declared larger", WithSheet({kSheetPart, Worksheet(""), 8, 5000}),
       Say(Msg::kZipBadData, {{"file", kSheetPart}})},
      {"not deflated data", WithSheet({kSheetPart, "\xFF\xFF\xFF\xFF not deflate", 8, -1, 0, 0, true}),
       Say(Msg::kZipBadData, {{"file", kSheetPart}})},
      {"not UTF-8", WithSheet({kSheetPart, "<worksheet>\xE9</worksheet>"}),
       Say(Msg::kSheetXml, {{"file", kSheetPart}, {"line", 1}})},
      {"a method morvi does not read", WithSheet({kSheetPart, Worksheet(""), 12}),
       Say(Msg::kZipMethod, {{"file", kSheetPart}})},
      {"encrypted", WithSheet({kSheetPart, Worksheet(""), 8, -1, 0, 1}),
       Say(Msg::kZipEncrypted, {{"file", kSheetPart}})},
      {"no workbook part", MakeZip(noWorkbook), Say(Msg::kZipNoMember, {{"file", "xl/workbook.xml"}})},
      {"malformed XML", WithSheet({kSheetPart, "<worksheet>\n<sheetData>\n</worksheet>"}),
       Say(Msg::kSheetXml, {{"file", kSheetPart}, {"line", 3}})},
      {"a document type", WithSheet({kSheetPart, "<!DOCTYPE x [<!ENTITY a \"aaaa\">]><worksheet/>"}),
       Say(Msg::kSheetXml, {{"file", kSheetPart}, {"line", 1}})},
      {"shared string out of range",
       Xlsx(Worksheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>"), SharedStrings({"<t>a</t>"})),
       Say(Msg::kSheetBadValue, {{"file", kSheetPart}, {"value", "1"}})},
      {"bad cell reference", Xlsx(Worksheet("<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>")),
       Say(Msg::kSheetBadValue, {{"file", kSheetPart}, {"value", "1A"}})},
      {"a cell beyond the last column", Xlsx(Worksheet("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>")),
       Say(Msg::kSheetTooLarge, {{"limit", kSheetMaxCells}})},
      {"ods: no table", Ods(""), Say(Msg::kSheetNone)},
      {"ods: a filled cell repeated past the last column",
       Ods("<table:table><table:table-row><table:table-cell table:number-columns-repeated=\"99999\">"
           "<text:p>x</text:p></table:table-cell></table:table-row></table:table>"),
       Say(Msg::kSheetTooLarge, {{"limit", kSheetMaxCells}})},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    CsvTable table;
    CsvError error;
    EXPECT_FALSE(ParseSheet(c.bytes, &table, &error));
    EXPECT_EQ(error.why, c.why);
    // Faults of the file as a whole carry no cell row.
    EXPECT_EQ(error.row, 0);
  }
}

TEST(ZipReader, ListsMembersAndReadsThemWithinALimit) {
  const std::string zip = MakeZip({{"a.txt", "stored text", 0}, {"dossier/b.txt", std::string(5000, 'b')}});
  ZipReader reader;
  ASSERT_EQ(reader.Open(zip), ZipError::kNone);
  ASSERT_EQ(reader.Members().size(), 2u);
  EXPECT_EQ(reader.Members()[1].name, "dossier/b.txt");
  std::string bytes;
  // The read limit is inclusive: the 5000-byte member reads with a limit of 5000 and is too large
  // at 4999.
  EXPECT_EQ(reader.Read("a.txt", 100, &bytes), ZipError::kNone);
  EXPECT_EQ(bytes, "stored text");
  EXPECT_EQ(reader.Read("dossier/b.txt", 5000, &bytes), ZipError::kNone);
  EXPECT_EQ(bytes, std::string(5000, 'b'));
  EXPECT_EQ(reader.Read("dossier/b.txt", 4999, &bytes), ZipError::kTooLarge);
  EXPECT_EQ(reader.Read("c.txt", 100, &bytes), ZipError::kNoSuchMember);
  // An end record's four signature bytes alone, without the rest of the record, are not a zip.
  EXPECT_EQ(reader.Open("PK\x05\x06"), ZipError::kNotZip);
}

// ---------------------------------------------------------------------------
// Questions from workbooks, wherever they are given.

// Questions with French column names, accents, and a character Windows-1252
// does not have (an arrow) at row 3, column 2.
std::string QuestionsXlsx() {
  // Shared index 6, the arrow, is cell B3, row 3 column 2; C3 holds 12.5 as a number, shown as
  // 12,5.
  return Xlsx(Worksheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                        "<c r=\"C1\" t=\"s\"><v>2</v></c></row>"
                        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>3</v></c><c r=\"B2\" t=\"s\"><v>4</v></c></row>"
                        "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>5</v></c><c r=\"B3\" t=\"s\"><v>6</v></c>"
                        "<c r=\"C3\"><v>12.5</v></c></row>"),
              SharedStrings({"<t>Question</t>", "<t>Réponse</t>", "<t>Texte en plus</t>",
                             "<t>Où est Genève ?</t>", "<t>Suisse</t>", "<t>Sens ?</t>", "<t>→</t>"}));
}

std::string QuestionsOds() {
  // The same table as an .ods, its extra text typed as 12,5.
  return Ods("<table:table>" + OdsRow({"Question", "Réponse", "Texte en plus"}) +
             OdsRow({"Où est Genève ?", "Suisse"}) + OdsRow({"Sens ?", "→", "12,5"}) + "</table:table>");
}

using WorkbookQuestions = TestFolder;

TEST_F(WorkbookQuestions, AreReadAsFromCsvWithCellPlaces) {
  const std::pair<const char*, std::string> files[] = {
      {"questions.xlsx", QuestionsXlsx()},
      {"questions.ods", QuestionsOds()},
      {"questions.csv", QuestionsXlsx()},  // a workbook named as CSV
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const std::string path = Write(name, bytes);
    QuizSource quiz;
    std::vector<Diagnostic> found;
    // The arrow makes the read fail with one error, yet both questions are still read, so a false
    // result does not mean an empty quiz.
    EXPECT_FALSE(ReadQuestionsOf(path, {}, &quiz, &found));
    ASSERT_EQ(found.size(), 1u) << DiagnosticLines(found);
    EXPECT_EQ(found[0].severity, Severity::kError);
    // The diagnostic's line and column are the row and column of the offending cell.
    EXPECT_EQ(found[0].spot.line, 3);
    EXPECT_EQ(found[0].spot.column, 2);
    EXPECT_NE(found[0].message.find("U+2192"), std::string::npos) << found[0].Text();
    ASSERT_EQ(quiz.questions.size(), 2u);
    EXPECT_EQ(quiz.questions[0].text, "O\xF9 est Gen\xE8ve ?");  // Windows-1252
    EXPECT_EQ(quiz.questions[0].answer, "Suisse");
    EXPECT_EQ(quiz.questions[1].extra, "12,5");
  }
}

// Dropped on the author window, or given to morvi build: a quiz source is
// written beside it naming it, and the quiz is read from the workbook; the
// same for a folder whose quiz source names one.
TEST_F(WorkbookQuestions, MakeAQuizWhereverTheyAreGiven) {
  for (const char* name : {"capitales.xlsx", "pays.ods"}) {
    SCOPED_TRACE(name);
    const std::string bytes =
        std::string(name).find("xlsx") != std::string::npos
            ? Xlsx(Worksheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>question</t></is></c>"
                             "<c r=\"B1\" t=\"inlineStr\"><is><t>réponse</t></is></c></row>"
                             "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Italie</t></is></c>"
                             "<c r=\"B2\" t=\"inlineStr\"><is><t>Rome</t></is></c></row>"))
            : Ods("<table:table>" + OdsRow({"question", "réponse"}) + OdsRow({"Italie", "Rome"}) +
                  "</table:table>");
    const std::string path = Write(name, bytes);
    // The file itself; a folder whose quiz.toml names it.
    Write(std::string("dossier/") + name, bytes);
    const std::string folder = Write("dossier/quiz.toml", std::string("questions = \"") + name + "\"\n");
    // The folder is the parent of the quiz.toml just written.
    for (const std::string& given : {path, std::filesystem::path(folder).parent_path().string()}) {
      std::string source, written, error;
      ASSERT_TRUE(SourceFor(given, &source, &written, &error)) << error;
      // A file given alone gets the source written for it; a folder gives its own quiz.toml.
      EXPECT_EQ(source, given == path ? written : folder);
      QuizSource quiz;
      const std::vector<Diagnostic> found = ReadAndCheckQuizSource(source, &quiz);
      // Warnings are allowed; only errors fail the check.
      for (const Diagnostic& diagnostic : found)
        EXPECT_NE(diagnostic.severity, Severity::kError) << diagnostic.Text();
      ASSERT_EQ(quiz.questions.size(), 1u);
      EXPECT_EQ(quiz.questions[0].answer, "Rome");
    }
  }
}

// A damaged workbook is refused with what is wrong wherever it is given,
// whatever its name, and no quiz source is left beside it; given where a
// quiz source belongs, it is named for what it is.
TEST_F(WorkbookQuestions, DamagedOnesAreRefusedWhereverTheyAreGiven) {
  const std::string damaged = "the file is incomplete or damaged";
  for (const std::string& good : {QuestionsXlsx(), QuestionsOds()}) {
    for (const char* name : {"notes.xlsx", "questions.csv"}) {
      SCOPED_TRACE(name);
      // Cutting 30 bytes removes the 22-byte end record and the last 8 bytes of the directory,
      // whichever format the workbook is.
      const std::string path = Write(name, good.substr(0, good.size() - 30));
      QuizSource quiz;
      // questions = "FILE" in a quiz.toml.
      const std::vector<Diagnostic> read =
          ReadAndCheckQuizSource(Write("quiz.toml", std::string("questions = \"") + name + "\"\n"), &quiz);
      ASSERT_EQ(read.size(), 1u);
      EXPECT_NE(read[0].message.find(damaged), std::string::npos) << read[0].Text();
      // morvi new DIR --from FILE.
      std::vector<Diagnostic> found;
      EXPECT_FALSE(ReadQuestionsOf(path, {}, &quiz, &found));
      ASSERT_EQ(found.size(), 1u);
      EXPECT_NE(found[0].message.find(damaged), std::string::npos) << found[0].Text();
      // Dropped on the author window, given to morvi build.
      std::string source, written, error;
      EXPECT_FALSE(SourceFor(path, &source, &written, &error));
      EXPECT_NE(error.find(damaged), std::string::npos) << error;
      // No source named after the workbook with .toml is left beside it.
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path).replace_extension(".toml")));
      // Where a quiz source belongs.
      const std::vector<Diagnostic> asSource = ReadAndCheckQuizSource(Write("quiz.toml", good), &quiz);
      ASSERT_EQ(asSource.size(), 1u);
      EXPECT_NE(asSource[0].message.find("not a quiz source"), std::string::npos) << asSource[0].Text();
    }
  }
}

}  // namespace
