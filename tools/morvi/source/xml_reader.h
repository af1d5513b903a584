// The XML of office files read into a tree: elements with their attributes
// and text, names resolved against the namespaces their prefixes are bound
// to (so "x:c" and "c" under the same namespace are one name), entities
// and character references replaced, CDATA taken as text. UTF-8 only, no
// document type declaration (office files have none, and its entities are
// what makes small XML huge), nesting at most kXmlMaxDepth deep.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kXmlMaxDepth = 256;

struct XmlAttribute {
  std::string space;  // namespace name; empty for an attribute without prefix
  std::string name;   // local name
  std::string value;
};

// An element, or a run of text (isText) between elements.
struct XmlNode {
  bool isText = false;
  std::string space;  // the element's namespace name
  std::string name;   // its local name
  std::string text;   // the run's text
  std::vector<XmlAttribute> attributes;
  std::vector<XmlNode> children;

  bool Is(std::string_view inSpace, std::string_view named) const;
  // The first child element of that name, or null.
  const XmlNode* Child(std::string_view inSpace, std::string_view named) const;
  // The attribute's value; empty when there is none (found says which).
  std::string_view Attribute(std::string_view inSpace, std::string_view named, bool* found = nullptr) const;
};

// Reads bytes into *root (the document's element). False for anything
// that is not well-formed in what this reader knows, with the line
// (from 1) where it was found in *errorLine.
bool ParseXml(std::string_view bytes, XmlNode* root, int* errorLine);
