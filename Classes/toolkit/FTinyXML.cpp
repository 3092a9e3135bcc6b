/*
 * Parses a layout text with tinyxml2 and copies its element tree into `node`, so readers work on
 * plain values instead of parser memory. Every load starts from a cleared document.
 */
#include "Classes/toolkit/FTinyXML.h"

#include <tinyxml2.h>

FTinyXML::FTinyXML() : m_doc(std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE)) {
    Clear("root");
}

FTinyXML::~FTinyXML() = default;

void FTinyXML::Clear(const std::string& name) {
    m_doc->Clear();
    m_doc->InsertEndChild(m_doc->NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
    tinyxml2::XMLElement* root = m_doc->NewElement(name.c_str());
    m_doc->InsertEndChild(root);
    node = FTinyXMLNode(root);
}

bool FTinyXML::LoadFromBuffer(const char* bytes, std::size_t length) {
    Clear("root");
    // The parser reads a length of SIZE_MAX as "up to the NUL"; never pass it on.
    if (!bytes || length == 0 || length == static_cast<std::size_t>(-1)) return false;
    if (m_doc->Parse(bytes, length) != tinyxml2::XML_SUCCESS) {
        // The parse has already discarded the cleared content, so the declaration and empty root
        // are built again.
        Clear("root");
        return false;
    }
    node = FTinyXMLNode(m_doc->RootElement());
    return true;
}

bool FTinyXML::LoadFromBuffer(const std::string& text) { return LoadFromBuffer(text.data(), text.size()); }
