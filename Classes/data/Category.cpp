/*
 * Fills a category from the two JSON members named like its fields.
 */
#include "Classes/data/Category.h"

#include "Classes/data/JsonUtil.h"

void Category::setData(const Json::Value& json) {
    JsonUtil::parse(categorycode, "categorycode", json);
    JsonUtil::parse(categoryname, "categoryname", json);
}
