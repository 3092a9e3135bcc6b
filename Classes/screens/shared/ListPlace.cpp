#include "Classes/screens/shared/ListPlace.h"

#include <algorithm>

#include "Classes/data/DataManager.h"
#include "engine/nodes/TableView.h"

namespace ListPlace {

std::string keyOf(const DataManager& dm) {
    return std::to_string(dm.m_iViewIndex) + "/" + dm.m_strCategoryCode + "/" + dm.m_strTypeCode;
}

void remember(DataManager* dm, const stage::TableView* table) {
    if (!dm || !table) return;
    // Distance scrolled down from the list's top.
    const float down = table->getContentOffset().y - table->minContainerOffset().y;
    if (down > 0) dm->m_mapListPlace[keyOf(*dm)] = down;
    else dm->m_mapListPlace.erase(keyOf(*dm));
}

void restore(DataManager* dm, stage::TableView* table) {
    if (!dm || !table) return;
    auto it = dm->m_mapListPlace.find(keyOf(*dm));
    if (it == dm->m_mapListPlace.end()) return;
    const float top = table->minContainerOffset().y;
    // The list is not long enough yet: its rows are still on their way.
    if (top + it->second > 0.5f) return;
    table->setContentOffset(stage::Point(table->getContentOffset().x, std::min(0.f, top + it->second)), false);
    dm->m_mapListPlace.erase(it);
}

}  // namespace ListPlace
