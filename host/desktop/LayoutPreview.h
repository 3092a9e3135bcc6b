#pragma once
// A scene built from one layout file on its own, with sample data for the widgets that
// need a data source (tables, the multi-column table, the cover flow), so that a layout
// can be looked at without the screen that uses it.

#include <string>

#include "Classes/toolkit/FBaseScene.h"
#include "Classes/toolkit/FMultiColumnTableViewDataSource.h"
#include "Classes/toolkit/FTinyCoverFlowDataSourceDelegate.h"
#include "engine/nodes/TableViewDataSource.h"

namespace stage {
class Scene;
}

namespace desktop {

class LayoutPreview : public FBaseScene,
                      public FMultiColumnTableViewDataSource,
                      public FTinyCoverFlowDataSourceDelegate,
                      public stage::TableViewDataSource {
public:
    // A scene holding the preview of `path`; null when the file is missing or broken.
    static stage::Scene* scene(const std::string& path, std::string& error);

    stage::Size FMCDataSourceNodeSize(FMultiColumnTableView* view, unsigned index) override;
    stage::Node* FMCDataSourceNodeAtIndex(FMultiColumnTableView* view, unsigned index, int& key) override;
    unsigned FMCDataSourceNodeCount(FMultiColumnTableView* view) override;

    stage::Node* FTCFDataSourceNodeAtIndex(FTinyCoverFlow* view, unsigned index) override;
    unsigned FTCFDataSourceNodeCount(FTinyCoverFlow* view) override;
    void FTCFDelegateNodeWillRemove(FTinyCoverFlow*, stage::Node*, unsigned) override {}

    stage::Size cellSizeForTable(stage::TableView* table) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, int index) override;
    int numberOfCellsInTableView(stage::TableView* table) override;

private:
    LayoutPreview() = default;
    void attachSampleData();
};

}  // namespace desktop
