/*
 * Copies an element tree out of tinyxml2 and answers lookups on that copy. A lookup that misses
 * yields `m_null` or the caller's default, so chained reads need no checks in between. Values stay
 * stored as text, and the typed getters convert them on each call.
 */
#include "Classes/toolkit/FTinyXMLNode.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <tinyxml2.h>
#include <utility>

FTinyXMLNode FTinyXMLNode::m_null;

FTinyXMLNode::FTinyXMLNode(const tinyxml2::XMLElement* element) {
    if (!element) return;
    m_bElement = true;
    m_strName = element->Name() ? element->Name() : "";
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
        // Names and values are guarded because building a string from a null pointer is undefined.
        // If a name repeats, emplace keeps the first value.
        m_mapAttributes.emplace(a->Name() ? a->Name() : "", a->Value() ? a->Value() : "");
    }
    // The parser caps element depth, so this recursion is bounded.
    for (const tinyxml2::XMLElement* c = element->FirstChildElement(); c; c = c->NextSiblingElement()) {
        m_vecChildren.emplace_back(c);
    }
}

FTinyXMLNode& FTinyXMLNode::operator=(const FTinyXMLNode& other) {
    if (this != &m_null && this != &other) {
        // `other` may be a descendant of this node, as in node = node[0]. Copying it first keeps
        // the source whole while this node's children are replaced.
        FTinyXMLNode copy(other);
        *this = std::move(copy);
    }
    return *this;
}

FTinyXMLNode& FTinyXMLNode::operator=(FTinyXMLNode&& other) {
    if (this != &m_null && this != &other) {
        m_bElement = other.m_bElement;
        m_strName = std::move(other.m_strName);
        m_mapAttributes = std::move(other.m_mapAttributes);
        m_vecChildren = std::move(other.m_vecChildren);
    }
    return *this;
}

FTinyXMLNode& FTinyXMLNode::operator[](int index) {
    if (index < 0 || index >= getChildCount()) return m_null;
    return m_vecChildren[static_cast<std::size_t>(index)];
}

const FTinyXMLNode& FTinyXMLNode::operator[](int index) const {
    // The non-const overload only searches, so casting const away here modifies nothing.
    return const_cast<FTinyXMLNode&>(*this)[index];
}

FTinyXMLNode& FTinyXMLNode::operator[](const std::string& name) {
    for (FTinyXMLNode& child : m_vecChildren) {
        if (child.m_strName == name) return child;
    }
    return m_null;
}

const FTinyXMLNode& FTinyXMLNode::operator[](const std::string& name) const {
    return const_cast<FTinyXMLNode&>(*this)[name];
}

const std::string* FTinyXMLNode::findProperty(const std::string& name) const {
    auto it = m_mapAttributes.find(name);
    // The pointer leads into the map, so it must not outlive a change to this node. Null means
    // absent, which keeps an empty value distinct.
    return it == m_mapAttributes.end() ? nullptr : &it->second;
}

std::string FTinyXMLNode::getProperty(const std::string& name, const std::string& def) const {
    const std::string* text = findProperty(name);
    return text ? *text : def;
}

int FTinyXMLNode::getPropertyInt(const std::string& name, int def) const {
    const std::string* text = findProperty(name);
    if (!text) return def;
    const char* begin = text->c_str();
    char* end = nullptr;
    // Base 10 throughout: "12px" gives 12, "1e3" gives 1 and "0x10" gives 0.
    long value = std::strtol(begin, &end, 10);
    if (end == begin) return def;
    // strtol saturates at the range of long, so "99999999999" ends as INT_MAX whether long has 32
    // or 64 bits.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float FTinyXMLNode::getPropertyFloat(const std::string& name, float def) const {
    const std::string* text = findProperty(name);
    if (!text) return def;
    const char* begin = text->c_str();
    char* end = nullptr;
    float value = std::strtof(begin, &end);
    // "nan", "inf" and overflowing exponents are not positions or sizes anyone meant.
    if (end == begin || !std::isfinite(value)) return def;
    return value;
}

bool FTinyXMLNode::getPropertyBool(const std::string& name, bool def) const {
    const std::string* text = findProperty(name);
    if (!text) return def;
    if (*text == "True") return true;
    if (*text == "False") return false;
    return def;
}
