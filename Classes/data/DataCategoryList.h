#pragma once
// One category of the category shelf.

#include <json/value.h>

#include <string>

struct DataCategoryList {
    std::string categorycode;
    std::string categoryname;

    void clear() { *this = DataCategoryList(); }
    void setData(const Json::Value& json);
};
