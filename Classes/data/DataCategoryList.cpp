/*
 * Fills a shelf category from the JSON members named like its fields.
 */
#include "Classes/data/DataCategoryList.h"

#include "Classes/data/JsonUtil.h"

void DataCategoryList::setData(const Json::Value& json) {
    JsonUtil::parse(categorycode, "categorycode", json);
    JsonUtil::parse(categoryname, "categoryname", json);
}
