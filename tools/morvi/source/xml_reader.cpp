/*
 * Reads UTF-8 XML bytes into an XmlNode tree in a single forward pass. Parser holds the input and
 * one cursor, at_, which every helper advances. Document walks the prolog, the root start tag and
 * then the content, keeping its own stack of open elements instead of recursing. Namespace
 * prefixes are resolved against a stack of bindings: StartTag pushes an element's xmlns
 * declarations and records in scopes_ where they began, and EndScope drops them when the element
 * closes, so each element's scope is ended once. On failure, the cursor's position gives the
 * reported line.
 */
#include "source/xml_reader.h"

#include <algorithm>
#include <utility>

#include "base/cp1252.h"

namespace {

constexpr std::string_view kXmlSpace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Ends a name: what may follow it in a tag.
bool EndsName(char c) { return IsBlank(c) || c == '/' || c == '>' || c == '=' || c == '<'; }

// Encodes a code point as UTF-8 in one to four bytes; Reference passes only values from 1 to
// 0x10FFFF outside the surrogates. U+00E9 gives 0xC3 0xA9.
void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | c >> 6);
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out += static_cast<char>(0xE0 | c >> 12);
    *out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | c >> 18);
    *out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    *out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A name as written in a tag: its prefix (empty when none) and local part.
struct QualifiedName {
  std::string_view prefix;
  std::string_view local;
};

// Splits at the first colon: "x:c" gives prefix "x" and local "c", and "c" gives an empty prefix.
QualifiedName Split(std::string_view name) {
  const size_t colon = name.find(':');
  if (colon == std::string_view::npos) return {{}, name};
  return {name.substr(0, colon), name.substr(colon + 1)};
}

class Parser {
 public:
  explicit Parser(std::string_view bytes) : in_(bytes) {}

  bool Parse(XmlNode* root, int* errorLine) {
    // A leading byte-order mark is skipped, but IsValidUtf8 still checks the whole input, mark
    // included.
    if (in_.substr(0, kUtf8Bom.size()) == kUtf8Bom) at_ = kUtf8Bom.size();
    const bool parsed = IsValidUtf8(in_) && Document(root);
    if (!parsed) *errorLine = 1 + static_cast<int>(std::count(in_.begin(), in_.begin() + Clamp(at_), '\n'));
    return parsed;
  }

 private:
  // A raw attribute before its prefix is resolved.
  struct RawAttribute {
    std::string_view name;
    std::string value;
  };
  struct Binding {
    std::string prefix;
    std::string space;
  };

  std::ptrdiff_t Clamp(size_t at) const { return static_cast<std::ptrdiff_t>(std::min(at, in_.size())); }
  // Clamps the start so a cursor past the end compares against an empty view instead of making
  // substr throw.
  bool StartsWith(std::string_view s) const { return in_.substr(std::min(at_, in_.size()), s.size()) == s; }
  bool AtEnd() const { return at_ >= in_.size(); }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(in_[at_])) ++at_;
  }
  // Moves past the next end; false when there is none.
  bool SkipPast(std::string_view end) {
    // The cursor moves only when the end is found.
    const size_t found = in_.find(end, at_);
    if (found == std::string_view::npos) return false;
    at_ = found + end.size();
    return true;
  }

  // May return an empty view when the cursor stands on a character that ends a name; callers
  // refuse that.
  std::string_view Name() {
    const size_t start = at_;
    while (!AtEnd() && !EndsName(in_[at_])) ++at_;
    return in_.substr(start, at_ - start);
  }

  // Text up to stop (not taken), its references replaced.
  bool Text(char stop, std::string* out) {
    while (!AtEnd() && in_[at_] != stop) {
      const char c = in_[at_];
      if (c == '<') return false;  // only in attribute values, where stop is a quote
      if (c != '&') {
        *out += c;
        ++at_;
        continue;
      }
      // A reference runs from '&' to the next ';'; without one the text is refused.
      const size_t end = in_.find(';', at_);
      if (end == std::string_view::npos) return false;
      const std::string_view name = in_.substr(at_ + 1, end - at_ - 1);
      at_ = end + 1;
      if (!Reference(name, out)) return false;
    }
    return true;
  }

  // Knows the five predefined entities and numeric references; at most 8 digits keeps the number
  // within char32_t before the range test, and &#x41; and &#65; both give 'A'.
  static bool Reference(std::string_view name, std::string* out) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, c] : kEntities) {
      if (name == entity) {
        *out += c;
        return true;
      }
    }
    if (name.size() < 2 || name[0] != '#') return false;
    // Only a lowercase x marks hex, so &#X41; is read as decimal and refused at the X.
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return false;
    char32_t code = 0;
    for (const char d : digits) {
      int value;
      if (d >= '0' && d <= '9') {
        value = d - '0';
      } else if (hex && d >= 'a' && d <= 'f') {
        value = d - 'a' + 10;
      } else if (hex && d >= 'A' && d <= 'F') {
        value = d - 'A' + 10;
      } else {
        return false;
      }
      code = code * (hex ? 16 : 10) + static_cast<char32_t>(value);
    }
    // Zero, values above the last code point and surrogate halves are refused.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    AppendUtf8(code, out);
    return true;
  }

  // The namespace a prefix is bound to where the parser stands; false for
  // a prefix bound nowhere.
  bool Resolve(std::string_view prefix, std::string* space) const {
    // The xml prefix is bound without any declaration.
    if (prefix == "xml") {
      *space = kXmlSpace;
      return true;
    }
    // Searched from the newest binding, so an inner declaration hides an outer one for the same
    // prefix.
    for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it) {
      if (it->prefix == prefix) {
        *space = it->space;
        return true;
      }
    }
    // An unbound empty prefix means no namespace and is accepted; any other unbound prefix is
    // refused.
    space->clear();
    return prefix.empty();
  }

  // Text between elements: appended to the open element's last run.
  static void AddText(XmlNode* parent, std::string text) {
    // Adjacent text, such as text then CDATA, joins into one run, and empty text makes no node.
    if (text.empty()) return;
    if (parent->children.empty() || !parent->children.back().isText) {
      XmlNode run;
      run.isText = true;
      parent->children.push_back(std::move(run));
    }
    parent->children.back().text += text;
  }

  // The start tag at at_ ('<' past): the element and its attributes, and
  // whether it is empty ("/>").
  bool StartTag(XmlNode* element, std::string* tagName, bool* empty) {
    *tagName = std::string(Name());
    // A '<' followed by a blank or '>' has no name and is refused.
    if (tagName->empty()) return false;
    std::vector<RawAttribute> raw;
    for (;;) {
      // before shows whether blanks separated this attribute from the last one, so a="1"b="2" is
      // refused.
      const size_t before = at_;
      SkipBlanks();
      if (AtEnd()) return false;
      if (in_[at_] == '>' || StartsWith("/>")) break;
      if (at_ == before) return false;  // attributes are set apart by blanks
      RawAttribute attribute;
      attribute.name = Name();
      SkipBlanks();
      if (attribute.name.empty() || AtEnd() || in_[at_] != '=') return false;
      ++at_;
      SkipBlanks();
      if (AtEnd() || (in_[at_] != '"' && in_[at_] != '\'')) return false;
      const char quote = in_[at_++];
      // A '<' inside the value, or a missing closing quote, refuses the tag.
      if (!Text(quote, &attribute.value) || AtEnd()) return false;
      ++at_;
      raw.push_back(std::move(attribute));
    }
    *empty = in_[at_] == '/';
    at_ += *empty ? 2 : 1;
    // Bindings first: they hold for the element's own name and attributes.
    scopes_.push_back(bindings_.size());
    // Declarations are taken in the order written; a later one for the same prefix wins through
    // Resolve's newest-first search.
    for (const RawAttribute& attribute : raw) {
      if (attribute.name == "xmlns") {
        bindings_.push_back({"", attribute.value});
      } else if (attribute.name.substr(0, 6) == "xmlns:") {
        bindings_.push_back({std::string(attribute.name.substr(6)), attribute.value});
      }
    }
    const QualifiedName name = Split(*tagName);
    element->name = std::string(name.local);
    if (!Resolve(name.prefix, &element->space)) return false;
    for (RawAttribute& attribute : raw) {
      if (attribute.name == "xmlns" || attribute.name.substr(0, 6) == "xmlns:") continue;
      const QualifiedName split = Split(attribute.name);
      XmlAttribute resolved;
      resolved.name = std::string(split.local);
      resolved.value = std::move(attribute.value);
      // An attribute without prefix is in no namespace, whatever the default.
      if (!split.prefix.empty() && !Resolve(split.prefix, &resolved.space)) return false;
      element->attributes.push_back(std::move(resolved));
    }
    return true;
  }

  // Drops the innermost element's bindings, and must pair with the scope StartTag pushed.
  void EndScope() {
    bindings_.resize(scopes_.back());
    scopes_.pop_back();
  }

  // What comes before the document's element: an XML declaration, comments,
  // processing instructions, blanks.
  bool Prolog() {
    // Succeeds only at a '<' that opens an element, leaving the cursor on it; a DOCTYPE or any
    // text before the root is refused.
    for (;;) {
      SkipBlanks();
      if (StartsWith("<?")) {
        if (!SkipPast("?>")) return false;
      } else if (StartsWith("<!--")) {
        if (!SkipPast("-->")) return false;
      } else {
        return StartsWith("<") && !StartsWith("<!");
      }
    }
  }

  bool Document(XmlNode* root) {
    *root = XmlNode{};
    if (!Prolog()) return false;
    // Steps over the root's '<'.
    ++at_;
    std::string rootName;
    bool empty = false;
    if (!StartTag(root, &rootName, &empty)) return false;
    // The open elements, innermost last, with their names as written.
    // Children are only ever added to the innermost one, so the pointers to
    // those outside it stay valid.
    std::vector<std::pair<XmlNode*, std::string>> open;
    // An empty root ends its scope at once, and the loop below does nothing.
    if (empty) {
      EndScope();
    } else {
      open.push_back({root, std::move(rootName)});
    }
    while (!open.empty()) {
      XmlNode* parent = open.back().first;
      // Input that ends with elements still open is refused.
      if (AtEnd()) return false;
      if (in_[at_] != '<') {
        std::string text;
        if (!Text('<', &text)) return false;
        AddText(parent, std::move(text));
      } else if (StartsWith("<!--")) {
        if (!SkipPast("-->")) return false;
      } else if (StartsWith("<![CDATA[")) {
        // 9 is the length of "<![CDATA[" and 3 that of "]]>", so the run is the text between them,
        // with no references replaced.
        const size_t start = at_ + 9;
        if (!SkipPast("]]>")) return false;
        AddText(parent, std::string(in_.substr(start, at_ - 3 - start)));
      } else if (StartsWith("<?")) {
        if (!SkipPast("?>")) return false;
      } else if (StartsWith("</")) {
        at_ += 2;
        const std::string_view name = Name();
        SkipBlanks();
        // The end tag must repeat the name as written, prefix included, so <x:c> closed by </c> is
        // refused even under the same namespace.
        if (name != open.back().second || AtEnd() || in_[at_] != '>') return false;
        ++at_;
        EndScope();
        open.pop_back();
      } else if (StartsWith("<!")) {
        return false;
      } else {
        ++at_;
        // open counts the root, so elements nest at most kXmlMaxDepth deep.
        if (open.size() >= kXmlMaxDepth) return false;
        parent->children.emplace_back();
        XmlNode* child = &parent->children.back();
        std::string name;
        if (!StartTag(child, &name, &empty)) return false;
        if (empty) {
          EndScope();
        } else {
          open.push_back({child, std::move(name)});
        }
      }
    }
    // Only comments, processing instructions and blanks after it.
    for (;;) {
      SkipBlanks();
      if (AtEnd()) return true;
      // A comment or processing instruction left unclosed here is refused too.
      if (!(StartsWith("<?") ? SkipPast("?>") : StartsWith("<!--") && SkipPast("-->"))) return false;
    }
  }

  std::string_view in_;
  size_t at_ = 0;
  // Prefix bindings in force, outermost first.
  std::vector<Binding> bindings_;
  std::vector<size_t> scopes_;  // bindings_'s size before each open element's own
};

}  // namespace

// Text runs never match, even when asked for an empty name and space.
bool XmlNode::Is(std::string_view inSpace, std::string_view named) const {
  return !isText && name == named && space == inSpace;
}

// Looks only at direct children.
const XmlNode* XmlNode::Child(std::string_view inSpace, std::string_view named) const {
  for (const XmlNode& child : children) {
    if (child.Is(inSpace, named)) return &child;
  }
  return nullptr;
}

// The view points into this node's attribute and stays valid while the node is unchanged.
std::string_view XmlNode::Attribute(std::string_view inSpace, std::string_view named, bool* found) const {
  for (const XmlAttribute& attribute : attributes) {
    if (attribute.name == named && attribute.space == inSpace) {
      if (found != nullptr) *found = true;
      return attribute.value;
    }
  }
  if (found != nullptr) *found = false;
  return {};
}

// A fresh Parser per call, so no bindings or cursor carry over.
bool ParseXml(std::string_view bytes, XmlNode* root, int* errorLine) {
  return Parser(bytes).Parse(root, errorLine);
}
