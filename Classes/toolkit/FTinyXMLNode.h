#pragma once
// One element of a layout document, read-only: its name, its attributes and its child
// elements, copied out of the parser when the document is loaded. A node is a plain value,
// so a copy stays valid after its document is cleared or destroyed.
//
// Every lookup that finds nothing gives the shared null node `m_null`; lookups on it give
// it again and its attributes give the caller's default, so a chain such as
// root["Option"]["DesignSize"].getPropertyInt("Width", 0) never fails.

#include <map>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class FTinyXMLNode {
public:
    // The null node.
    FTinyXMLNode() = default;
    // Copies `element` and, recursively, its child elements; a null element gives the null
    // node.
    explicit FTinyXMLNode(const tinyxml2::XMLElement* element);

    FTinyXMLNode(const FTinyXMLNode&) = default;
    FTinyXMLNode(FTinyXMLNode&&) = default;
    // Assigning to `m_null` does nothing, so the shared node stays null whatever a caller
    // does with the reference a lookup returned.
    FTinyXMLNode& operator=(const FTinyXMLNode& other);
    FTinyXMLNode& operator=(FTinyXMLNode&& other);
    virtual ~FTinyXMLNode() = default;

    static FTinyXMLNode m_null;

    // -- Tree ---------------------------------------------------------------------------
    // True for a node that wraps no element (`m_null` and its copies).
    bool isNull() const { return !m_bElement; }
    // The element's name; "" for the null node.
    const std::string& getName() const { return m_strName; }
    // Child elements in document order; text, comments and other kinds are not children.
    const std::vector<FTinyXMLNode>& getChildren() const { return m_vecChildren; }
    int getChildCount() const { return static_cast<int>(m_vecChildren.size()); }
    // The child at `index`, or `m_null` when out of range.
    FTinyXMLNode& operator[](int index);
    const FTinyXMLNode& operator[](int index) const;
    // The first child element called `name`, or `m_null`.
    FTinyXMLNode& operator[](const std::string& name);
    const FTinyXMLNode& operator[](const std::string& name) const;

    // -- Attributes ---------------------------------------------------------------------
    // Attribute texts by name, entities already replaced.
    const std::map<std::string, std::string>& getAttributes() const { return m_mapAttributes; }
    bool hasProperty(const std::string& name) const { return m_mapAttributes.count(name) != 0; }
    // The text as written; `def` when absent.
    std::string getProperty(const std::string& name, const std::string& def = "") const;
    // A number read from the start of the text as "%d" / "%f" read it (leading white
    // space, sign, then digits; the rest ignored). Absent, empty or not beginning with a
    // number gives `def`; so does a float that is not finite. Integers beyond the int
    // range are clamped.
    int getPropertyInt(const std::string& name, int def = 0) const;
    float getPropertyFloat(const std::string& name, float def = 0.f) const;
    // Exactly "True" or "False"; any other text, or absence, gives `def`.
    bool getPropertyBool(const std::string& name, bool def = false) const;

private:
    const std::string* findProperty(const std::string& name) const;

    bool m_bElement = false;
    std::string m_strName;
    std::map<std::string, std::string> m_mapAttributes;
    std::vector<FTinyXMLNode> m_vecChildren;
};
