#pragma once
// The attributes every node of a layout file carries.

#include <string>

class FTinyXMLNode;

class CCNodeBaseData {
public:
    // Fills every field from `node`; absent or unreadable attributes give the defaults
    // below. "zOrder" is read as a float and its fraction dropped.
    void Load(const FTinyXMLNode& node);

    std::string type;     // "Type"
    float x = 0;          // "PosX"
    float y = 0;          // "PosY"
    float width = 0;      // "Width"
    float height = 0;     // "Height"
    int zOrder = 0;       // "zOrder"
    bool visible = true;  // "Visible"
    int tag = 0;          // "Tag"
};
