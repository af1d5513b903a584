#include "web/scorm_manifest.h"

#include <algorithm>
#include <cstdio>

#include "base/cp1252.h"
#include "package/quiz_package.h"
#include "web/page_markup.h"

namespace {

// The content packaging schemas give an organization's and an item's
// title at most this many characters; the metadata holds the whole title.
constexpr size_t kPackageTitleMost = 200;

// The version's names and its schemas' files, which the manifest names
// where a validating reader finds them beside it.
struct VersionWords {
  const char* rootNamespaces;  // the manifest's xmlns attributes
  const char* schemaLocation;
  const char* schemaVersion;
  const char* scormTypeAttribute;
};

constexpr VersionWords kScorm12 = {
    "xmlns=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2\"\n"
    "    xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_rootv1p2\"\n"
    "    xmlns:imsmd=\"http://www.imsglobal.org/xsd/imsmd_rootv1p2p1\"\n"
    "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
    "http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd "
    "http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 imsmd_rootv1p2p1.xsd "
    "http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd",
    "1.2",
    "adlcp:scormtype",
};

constexpr VersionWords kScorm2004 = {
    "xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\"\n"
    "    xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_v1p3\"\n"
    "    xmlns:adlseq=\"http://www.adlnet.org/xsd/adlseq_v1p3\"\n"
    "    xmlns:adlnav=\"http://www.adlnet.org/xsd/adlnav_v1p3\"\n"
    "    xmlns:imsss=\"http://www.imsglobal.org/xsd/imsss\"\n"
    "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
    "http://www.imsglobal.org/xsd/imscp_v1p1 imscp_v1p1.xsd "
    "http://www.adlnet.org/xsd/adlcp_v1p3 adlcp_v1p3.xsd "
    "http://www.adlnet.org/xsd/adlseq_v1p3 adlseq_v1p3.xsd "
    "http://www.adlnet.org/xsd/adlnav_v1p3 adlnav_v1p3.xsd "
    "http://www.imsglobal.org/xsd/imsss imsss_v1p0.xsd",
    "2004 4th Edition",
    "adlcp:scormType",
};

// A Windows-1252 text as XML character data or an attribute's value, in
// UTF-8. Control characters XML cannot hold become blanks (morvi check
// warns of them).
std::string Xml(std::string_view cp1252) {
  std::string out;
  for (const char c : Cp1252ToUtf8(cp1252)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        const bool allowed = static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r';
        out += allowed ? c : ' ';
    }
  }
  return out;
}

// The author as a vCard's formatted name, the form both metadata schemas
// give contributors; the vCard's own special characters escaped.
std::string AuthorVcard(const std::string& author) {
  std::string name;
  for (const char c : author) {
    if (c == '\\' || c == ',' || c == ';') name += '\\';
    if (c == '\r') continue;
    name += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return "BEGIN:VCARD\nVERSION:2.1\nFN:" + name + "\nEND:VCARD";
}

// The identifier of the manifest: the same for the same title and author,
// so that a platform sees a new build of a quiz as the same package.
std::string ManifestIdentifier(const QuizSource& quiz) {
  const std::string named = quiz.title + '\0' + quiz.author;
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X",
                PackageCrc(0, reinterpret_cast<const uint8_t*>(named.data()), named.size()));
  return std::string("MORVI-") + hex;
}

// The pass mark as a normalized measure: 70 is "0.70".
std::string Measure(int percent) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%02d", percent / 100, percent % 100);
  return text;
}

// The whole title, or the page's when the quiz has none.
std::string FullTitle(const QuizSource& quiz) {
  return Xml(quiz.title.empty() ? std::string(kUntitled) : quiz.title);
}

std::string Metadata12(const QuizSource& quiz) {
  std::string lom = "    <imsmd:lom>\n      <imsmd:general>\n";
  lom += "        <imsmd:title><imsmd:langstring>" + FullTitle(quiz) + "</imsmd:langstring></imsmd:title>\n";
  if (!quiz.description.empty()) {
    lom += "        <imsmd:description><imsmd:langstring>" + Xml(quiz.description) +
           "</imsmd:langstring></imsmd:description>\n";
  }
  lom += "      </imsmd:general>\n";
  if (!quiz.author.empty()) {
    lom +=
        "      <imsmd:lifecycle>\n        <imsmd:contribute>\n"
        "          <imsmd:role>\n"
        "            <imsmd:source><imsmd:langstring "
        "xml:lang=\"x-none\">LOMv1.0</imsmd:langstring></imsmd:source>\n"
        "            <imsmd:value><imsmd:langstring "
        "xml:lang=\"x-none\">Author</imsmd:langstring></imsmd:value>\n"
        "          </imsmd:role>\n"
        "          <imsmd:centity><imsmd:vcard>" +
        Xml(AuthorVcard(quiz.author)) +
        "</imsmd:vcard></imsmd:centity>\n"
        "        </imsmd:contribute>\n      </imsmd:lifecycle>\n";
  }
  return lom + "    </imsmd:lom>\n";
}

std::string Metadata2004(const QuizSource& quiz) {
  std::string lom = "    <lom xmlns=\"http://ltsc.ieee.org/xsd/LOM\">\n      <general>\n";
  lom += "        <title><string>" + FullTitle(quiz) + "</string></title>\n";
  if (!quiz.description.empty()) {
    lom += "        <description><string>" + Xml(quiz.description) + "</string></description>\n";
  }
  lom += "      </general>\n";
  if (!quiz.author.empty()) {
    lom +=
        "      <lifeCycle>\n        <contribute>\n"
        "          <role><source>LOMv1.0</source><value>author</value></role>\n"
        "          <entity>" +
        Xml(AuthorVcard(quiz.author)) + "</entity>\n        </contribute>\n      </lifeCycle>\n";
  }
  return lom + "    </lom>\n";
}

// What the item says of the pass mark: 1.2's mastery score, or 2004's
// primary objective satisfied by the score. 2004's content sets completion
// and success itself, rather than the platform on leaving.
std::string ItemRules(const QuizSource& quiz, ScormVersion version) {
  const bool marked = quiz.passMark != kNoPassMark;
  if (version == ScormVersion::k12) {
    return marked ? "        <adlcp:masteryscore>" + std::to_string(quiz.passMark) + "</adlcp:masteryscore>\n"
                  : std::string();
  }
  std::string rules = "        <imsss:sequencing>\n";
  if (marked) {
    rules +=
        "          <imsss:objectives>\n"
        "            <imsss:primaryObjective objectiveID=\"passed\" satisfiedByMeasure=\"true\">\n"
        "              <imsss:minNormalizedMeasure>" +
        Measure(quiz.passMark) +
        "</imsss:minNormalizedMeasure>\n"
        "            </imsss:primaryObjective>\n"
        "          </imsss:objectives>\n";
  }
  rules +=
      "          <imsss:deliveryControls completionSetByContent=\"true\" objectiveSetByContent=\"true\"/>\n";
  return rules + "        </imsss:sequencing>\n";
}

}  // namespace

bool ScormVersionOfName(std::string_view name, ScormVersion* version) {
  for (const ScormVersionName& known : kScormVersionNames) {
    if (known.name == name) {
      *version = known.version;
      return true;
    }
  }
  return false;
}

std::string ScormManifest(const QuizSource& quiz, ScormVersion version) {
  const VersionWords& words = version == ScormVersion::k12 ? kScorm12 : kScorm2004;
  const std::string title =
      Xml(quiz.title.empty() ? std::string(kUntitled) : quiz.title.substr(0, kPackageTitleMost));
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<manifest identifier=\"" + ManifestIdentifier(quiz) + "\" version=\"1\"\n    " +
         words.rootNamespaces + "\n    xsi:schemaLocation=\"" + words.schemaLocation + "\">\n";
  xml += "  <metadata>\n    <schema>ADL SCORM</schema>\n    <schemaversion>" +
         std::string(words.schemaVersion) + "</schemaversion>\n";
  xml += version == ScormVersion::k12 ? Metadata12(quiz) : Metadata2004(quiz);
  xml += "  </metadata>\n";
  xml +=
      "  <organizations default=\"quiz\">\n"
      "    <organization identifier=\"quiz\">\n"
      "      <title>" +
      title +
      "</title>\n"
      "      <item identifier=\"quiz-page\" identifierref=\"page\">\n"
      "        <title>" +
      title + "</title>\n";
  xml += ItemRules(quiz, version);
  xml += "      </item>\n    </organization>\n  </organizations>\n";
  xml += "  <resources>\n    <resource identifier=\"page\" type=\"webcontent\" " +
         std::string(words.scormTypeAttribute) + "=\"sco\" href=\"" + kScormPageName +
         "\">\n      <file href=\"" + kScormPageName + "\"/>\n    </resource>\n  </resources>\n</manifest>\n";
  return xml;
}

int ScormPassMark(std::string_view manifest) {
  // Each version's element, and how many hundredths of a percent a unit of
  // its number is: 1.2 gives a percentage, 2004 a measure from 0 to 1.
  struct Kept {
    std::string_view open, close;
    int scale;
  };
  static constexpr Kept kKept[] = {{"<adlcp:masteryscore>", "</adlcp:masteryscore>", 100},
                                   {"<imsss:minNormalizedMeasure>", "</imsss:minNormalizedMeasure>", 10000}};
  for (const Kept& kept : kKept) {
    const size_t start = manifest.find(kept.open);
    if (start == std::string_view::npos) continue;
    const size_t from = start + kept.open.size();
    const size_t end = manifest.find(kept.close, from);
    if (end == std::string_view::npos) return kNoPassMark;
    // Digits with at most one point, at most four places after it.
    long long whole = 0, hundredths = 0;
    int places = -1;
    for (const char c : manifest.substr(from, end - from)) {
      if (c == '.' && places < 0) {
        places = 0;
      } else if (c >= '0' && c <= '9' && whole < 1000 && places < 4) {
        whole = whole * 10 + (c - '0');
        if (places >= 0) ++places;
      } else {
        return kNoPassMark;
      }
    }
    hundredths = whole * kept.scale;
    for (int p = 0; p < std::max(places, 0); ++p) hundredths /= 10;
    if (hundredths % 100 != 0 || hundredths / 100 > kPassMarkMost) return kNoPassMark;
    return static_cast<int>(hundredths / 100);
  }
  return kNoPassMark;
}
