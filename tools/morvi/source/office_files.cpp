/*
 * Tells by content which office document a file is, then names it and says what to save it as,
 * through messages. RecogniseOfficeDocument checks the first bytes for a zip, PDF or OLE compound
 * file signature, then searches the whole file for the names of members or streams.
 * OfficeDocumentName and OfficeDocumentAdvice turn its answer into text. IsReadWorkbook picks the
 * two kinds office_sheets reads.
 */
#include "source/office_files.h"

#include "base/files.h"
#include "messages/messages.h"

namespace {

constexpr std::string_view kZipSignature("PK\x03\x04", 4);
constexpr std::string_view kOleSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::string_view kPdfSignature("%PDF-");

bool Holds(std::string_view bytes, std::string_view part) {
  return bytes.find(part) != std::string_view::npos;
}

// A stream's name as an OLE directory entry writes it: UTF-16LE.
std::string Utf16Name(std::string_view ascii) {
  std::string name;
  for (const char c : ascii) {
    name += c;
    name += '\0';
  }
  return name;
}

// Sheets get the spreadsheet advice, old Excel and Numbers included, although only
// IsReadWorkbook's kinds are read.
bool IsSheet(OfficeDocument kind) {
  return kind == OfficeDocument::kExcel || kind == OfficeDocument::kOldExcel ||
         kind == OfficeDocument::kOpenSheet || kind == OfficeDocument::kNumbers;
}

}  // namespace

OfficeDocument RecogniseOfficeDocument(std::string_view path, std::string_view bytes) {
  if (bytes.substr(0, kZipSignature.size()) == kZipSignature) {
    // Members are named in clear in each local header and in the central
    // directory.
    if (Holds(bytes, "word/")) return OfficeDocument::kWord;
    if (Holds(bytes, "xl/")) return OfficeDocument::kExcel;
    // The generic OpenDocument type is a prefix of the text and spreadsheet types, so it is tried
    // only after both.
    if (Holds(bytes, "application/vnd.oasis.opendocument.text")) return OfficeDocument::kOpenText;
    if (Holds(bytes, "application/vnd.oasis.opendocument.spreadsheet")) return OfficeDocument::kOpenSheet;
    if (Holds(bytes, "application/vnd.oasis.opendocument")) return OfficeDocument::kOpenOther;
    // An iWork file's content does not tell Numbers from Pages, so the extension decides, giving
    // kNumbersOrPages when it names neither.
    if (Holds(bytes, "Index/Document.iwa")) {
      const std::string extension = LowerCaseExtension(std::string(path));
      if (extension == ".numbers") return OfficeDocument::kNumbers;
      if (extension == ".pages") return OfficeDocument::kPages;
      return OfficeDocument::kNumbersOrPages;
    }
    return OfficeDocument::kNone;
  }
  if (bytes.substr(0, kPdfSignature.size()) == kPdfSignature) return OfficeDocument::kPdf;
  if (bytes.substr(0, kOleSignature.size()) == kOleSignature) {
    if (Holds(bytes, Utf16Name("WordDocument"))) return OfficeDocument::kOldWord;
    if (Holds(bytes, Utf16Name("Workbook")) || Holds(bytes, Utf16Name("Book")))
      return OfficeDocument::kOldExcel;
    return OfficeDocument::kOldOffice;
  }
  return OfficeDocument::kNone;
}

bool IsReadWorkbook(OfficeDocument kind) {
  return kind == OfficeDocument::kExcel || kind == OfficeDocument::kOpenSheet;
}

std::string OfficeDocumentName(OfficeDocument kind) {
  Msg what = Msg::kOfficeWord;
  switch (kind) {
    // kNone names nothing; every other kind maps to a message of its own, given to Say.
    case OfficeDocument::kNone: return {};
    case OfficeDocument::kWord: what = Msg::kOfficeWord; break;
    case OfficeDocument::kExcel: what = Msg::kOfficeExcel; break;
    case OfficeDocument::kOldWord: what = Msg::kOfficeOldWord; break;
    case OfficeDocument::kOldExcel: what = Msg::kOfficeOldExcel; break;
    case OfficeDocument::kOldOffice: what = Msg::kOfficeOld; break;
    case OfficeDocument::kOpenText: what = Msg::kOfficeOpenText; break;
    case OfficeDocument::kOpenSheet: what = Msg::kOfficeOpenSheet; break;
    case OfficeDocument::kOpenOther: what = Msg::kOfficeOpenOther; break;
    case OfficeDocument::kNumbers: what = Msg::kOfficeNumbers; break;
    case OfficeDocument::kPages: what = Msg::kOfficePages; break;
    case OfficeDocument::kNumbersOrPages: what = Msg::kOfficeNumbersOrPages; break;
    case OfficeDocument::kPdf: what = Msg::kOfficePdf; break;
  }
  return Say(what);
}

std::string OfficeDocumentAdvice(OfficeDocument kind) {
  if (kind == OfficeDocument::kNone) return {};
  // The name from OfficeDocumentName fills the message's "what".
  return Say(IsSheet(kind) ? Msg::kOfficeSheetAdvice : Msg::kOfficeTextAdvice,
             {{"what", OfficeDocumentName(kind)}});
}
