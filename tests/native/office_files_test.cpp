// Office documents where morvi reads text: each is named for what it is,
// with what to save it as, in every way a file of questions is given, and
// whatever its name says. Workbooks morvi reads are office_sheets_test.cpp's.
#include "source/office_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "check/source_check.h"
#include "cli/authoring.h"
#include "source/source_formats.h"
#include "tool_test_support.h"

namespace {

using namespace std::string_literals;

// The bytes each program's file starts with, and the member or stream
// names it holds: enough to tell them apart, as a whole file would.
std::string Zip(const std::string& members) {
  return "PK\x03\x04\x14\x00\x06\x00"s + members + "PK\x05\x06"s;
}
std::string Ole(const std::string& stream) {
  std::string utf16;
  for (const char c : stream) utf16 += std::string(1, c) + '\0';
  return "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"s + std::string(504, '\0') + "R\0o\0o\0t\0"s + utf16;
}

struct OfficeCase {
  const char* name;
  std::string bytes;
  const char* what;    // as the message names it
  const char* advice;  // what it says to do
  // What it is named when its name does not tell (iWork files differ only
  // by name).
  const char* renamed = nullptr;
};

const OfficeCase kCases[] = {
    {"cours.docx", Zip("[Content_Types].xml_rels/.relsword/document.xml"), "a Word document",
     "put the questions in a spreadsheet"},
    {"cours.doc", Ole("WordDocument"), "a Word document of the old format",
     "put the questions in a spreadsheet"},
    {"notes.xls", Ole("Workbook"), "an Excel workbook of the old format",
     "open it and save the sheet as CSV"},
    {"cours.odt", Zip("mimetypeapplication/vnd.oasis.opendocument.textcontent.xml"), "an OpenDocument text",
     "put the questions in a spreadsheet"},
    {"notes.numbers", Zip("Index/Document.iwaIndex/CalculationEngine.iwa"), "a Numbers spreadsheet",
     "open it and save the sheet as CSV", "a Numbers or Pages document"},
    {"cours.pages", Zip("Index/Document.iwa"), "a Pages document", "put the questions in a spreadsheet",
     "a Numbers or Pages document"},
    {"lettre.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n"s, "a PDF document",
     "put the questions in a spreadsheet"},
};

using OfficeFiles = TestFolder;

TEST_F(OfficeFiles, EachIsNamedWhereverItIsGiven) {
  for (const OfficeCase& c : kCases) {
    // As its program names it, and saved as "questions.csv" in name only.
    for (const std::string& name : {std::string(c.name), "questions.csv"s}) {
      SCOPED_TRACE(name);
      const std::string path = Write(name, c.bytes);
      const std::string what = c.renamed != nullptr && name != c.name ? c.renamed : c.what;
      const char* advice =
          c.renamed != nullptr && name != c.name ? "put the questions in a spreadsheet" : c.advice;
      auto expectSaid = [&](const std::vector<Diagnostic>& found) {
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].severity, Severity::kError);
        EXPECT_NE(found[0].message.find(what), std::string::npos) << found[0].Text();
        EXPECT_NE(found[0].message.find(advice), std::string::npos) << found[0].Text();
      };
      // morvi check FILE, build FILE...: given as the quiz's source.
      QuizSource quiz;
      expectSaid(ReadAndCheckQuizSource(path, &quiz));
      // questions = "FILE" in a quiz.toml.
      expectSaid(ReadAndCheckQuizSource(Write("quiz.toml", "questions = \"" + name + "\"\n"), &quiz));
      // morvi new DIR --from FILE.
      std::vector<Diagnostic> found;
      EXPECT_FALSE(ReadQuestionsOf(path, {}, &quiz, &found));
      expectSaid(found);
      // Dropped on the author window: no quiz source is left beside it.
      std::string source, written, error;
      if (SourceFor(path, &source, &written, &error)) {
        std::vector<Diagnostic> read = ReadAndCheckQuizSource(source, &quiz);
        expectSaid(read);
      } else {
        EXPECT_NE(error.find(what), std::string::npos) << error;
      }
      EXPECT_FALSE(std::filesystem::exists(dir_ / "questions.toml"));
    }
  }
}

// What only starts like an office file is read as what it is.
TEST_F(OfficeFiles, OtherFilesAreNotTakenForThem) {
  EXPECT_EQ(RecogniseOfficeDocument("a.zip", Zip("photos/chat.jpg")), OfficeDocument::kNone);
  EXPECT_EQ(RecogniseOfficeDocument("q.csv", "question,answer\nword/,xl/\n"), OfficeDocument::kNone);
  EXPECT_EQ(RecogniseOfficeDocument("x.key", Zip("Index/Document.iwa")), OfficeDocument::kNumbersOrPages);
}

}  // namespace
