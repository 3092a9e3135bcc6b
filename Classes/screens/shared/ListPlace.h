#pragma once
// Where the user was in a list when they left it for a detail view, so that going back
// shows the same rows instead of the list's top.
//
// The list screen calls remember just before it opens the detail, and restore after each
// reload of its table: the place is used once, as soon as the list is long enough to
// hold it. A list is named by the view number and the category and type codes, so
// another section's list never takes the place of this one.

#include <string>

class DataManager;

namespace stage {
class TableView;
}  // namespace stage

namespace ListPlace {

std::string keyOf(const DataManager& dm);
void remember(DataManager* dm, const stage::TableView* table);
void restore(DataManager* dm, stage::TableView* table);

}  // namespace ListPlace
