#pragma once
// A layout document: the parser's document, with entities replaced and white space kept,
// and `node`, the copy of its root element through which everything is read.
//
// A new or cleared document holds the declaration and one empty root element "root", so
// a file that is missing or does not parse reads as a document without content.

#include <cstddef>
#include <memory>
#include <string>

#include "Classes/toolkit/FTinyXMLNode.h"

namespace tinyxml2 {
class XMLDocument;
}

class FTinyXML {
public:
    FTinyXML();
    ~FTinyXML();
    FTinyXML(const FTinyXML&) = delete;
    FTinyXML& operator=(const FTinyXML&) = delete;

    // Drops all content and leaves the declaration and an empty root element `name`.
    void Clear(const std::string& name);
    // Parses `length` bytes (a NUL byte ends the text early). False on a parse error, and
    // the document is then the cleared one with root "root". A text without any element
    // parses and gives the null node as root.
    bool LoadFromBuffer(const char* bytes, std::size_t length);
    bool LoadFromBuffer(const std::string& text);

    FTinyXMLNode& getRoot() { return node; }
    const FTinyXMLNode& getRoot() const { return node; }

    // The root element.
    FTinyXMLNode node;

private:
    std::unique_ptr<tinyxml2::XMLDocument> m_doc;
};
