// Documents of office programs given where morvi reads text: a Word
// document or a PDF named as questions, an old Excel workbook saved as
// "questions.csv" in name only. Of these morvi reads only the workbooks of
// IsReadWorkbook; of the others it says what they are and how to have a
// file it reads, rather than what their bytes look like as text.
#pragma once
#include <string>
#include <string_view>

enum class OfficeDocument {
  kNone,
  kWord,            // .docx
  kExcel,           // .xlsx, .xlsm
  kOldWord,         // .doc (an OLE compound file)
  kOldExcel,        // .xls
  kOldOffice,       // another OLE compound file (.ppt...)
  kOpenText,        // .odt
  kOpenSheet,       // .ods
  kOpenOther,       // another OpenDocument file
  kNumbers,         // Apple Numbers
  kPages,           // Apple Pages
  kNumbersOrPages,  // an Apple iWork file whose name does not tell
  kPdf,             // a PDF document, whatever made it
};

// What the file at path (its name tells Numbers from Pages) holding bytes
// is, by its content: a zip file with the members each program writes, or
// an OLE compound file and the streams Word and Excel name.
OfficeDocument RecogniseOfficeDocument(std::string_view path, std::string_view bytes);

// Whether morvi reads the first sheet of such a file as a spreadsheet
// (office_sheets.h): Excel's workbooks and OpenDocument's spreadsheets.
bool IsReadWorkbook(OfficeDocument kind);

// What such a file is ("an Excel workbook"); empty for kNone.
std::string OfficeDocumentName(OfficeDocument kind);

// What to say of such a file, named before: what it is and what to save it
// as. Empty for kNone.
std::string OfficeDocumentAdvice(OfficeDocument kind);
