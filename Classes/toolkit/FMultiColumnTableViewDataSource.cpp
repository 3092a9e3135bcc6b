/*
 * Derives one cell size for every column: items of 50x80 in a 300x400 view give 300x80 vertically
 * and 50x400 horizontally.
 */
#include "Classes/toolkit/FMultiColumnTableViewDataSource.h"

#include "Classes/toolkit/FMultiColumnTableView.h"

stage::Size FMultiColumnTableViewDataSource::FMCDataSourceColumnSize(FMultiColumnTableView* view, unsigned) {
    stage::Size node = FMCDataSourceNodeSize(view, 0);
    stage::Size content = view->getContentSize();
    if (view->isHorizontal()) return stage::Size(node.width, content.height);
    return stage::Size(content.width, node.height);
}
