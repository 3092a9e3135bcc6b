/*
 * Loads one layout file into a fresh layer and makes that layer the data source of the widgets in
 * it. The widgets then call back into the layer for counts, sizes and nodes, and are answered with
 * numbered coloured tiles. Loading comes first, then InitFBase, and the sample data last, since
 * attaching it walks m_mapNodes.
 */
#include "host/desktop/LayoutPreview.h"

#include <filesystem>

#include "Classes/toolkit/FMultiColumnTableView.h"
#include "Classes/toolkit/FTinyCoverFlow.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewCell.h"

namespace desktop {

namespace {

constexpr unsigned kSampleItems = 12;

// A tile of a colour of its own with its number on it.
stage::Node* sampleTile(unsigned index, stage::Size size) {
    // Six colours for twelve items, so index % 6 wraps: tiles 1 and 7 look alike but for their
    // number.
    static const stage::Color4B kColours[] = {{255, 107, 92, 255}, {72, 149, 239, 255}, {94, 196, 140, 255},
                                               {247, 183, 51, 255}, {155, 93, 229, 255}, {54, 201, 198, 255}};
    stage::ColorLayer* tile = stage::ColorLayer::create(kColours[index % 6], size.width, size.height);
    // With the anchor honoured and in the middle, a position given to the tile is its centre;
    // tableCellAtIndex relies on this.
    tile->setIgnoreAnchorPointForPosition(false);
    tile->setAnchorPoint(stage::Point(0.5f, 0.5f));
    stage::Label* number = stage::Label::create(std::to_string(index + 1), "Arial", size.height * 0.4f);
    number->setPosition(size.width / 2, size.height / 2);
    tile->addChild(number);
    return tile;
}

}  // namespace

stage::Scene* LayoutPreview::scene(const std::string& path, std::string& error) {
    auto* layer = new LayoutPreview();
    layer->init();
    // Done before loading, so the failure return below has nothing to delete.
    layer->autorelease();
    // A path given on the command line is the user's, relative to where they are.
    std::error_code ignored;
    // The error_code overloads keep a failed lookup from throwing. A path not found from the
    // current folder goes on unchanged, for LoadFromFile to resolve.
    std::string file = std::filesystem::exists(path, ignored) ? std::filesystem::absolute(path, ignored).string() : path;
    if (!layer->LoadFromFile(file)) {
        error = "cannot read the layout file " + path;
        return nullptr;
    }
    layer->InitFBase(false);
    layer->attachSampleData();
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(layer);
    return scene;
}

void LayoutPreview::attachSampleData() {
    // The first cast that succeeds decides how a node is fed; nodes matching none of the three are
    // left alone.
    for (auto& [name, node] : m_mapNodes) {
        if (auto* grid = dynamic_cast<FMultiColumnTableView*>(node)) {
            grid->setDataSource(this, true);
        } else if (auto* flow = dynamic_cast<FTinyCoverFlow*>(node)) {
            flow->setDataSource(this);
            flow->setDelegate(this);
            flow->reloadData();
        } else if (auto* table = dynamic_cast<stage::TableView*>(node)) {
            table->setDataSource(this);
            table->reloadData();
        }
    }
}

stage::Size LayoutPreview::FMCDataSourceNodeSize(FMultiColumnTableView*, unsigned) { return stage::Size(100, 100); }

// `key` is left as the caller set it.
stage::Node* LayoutPreview::FMCDataSourceNodeAtIndex(FMultiColumnTableView*, unsigned index, int&) {
    return sampleTile(index, stage::Size(96, 96));
}

unsigned LayoutPreview::FMCDataSourceNodeCount(FMultiColumnTableView*) { return kSampleItems; }

stage::Node* LayoutPreview::FTCFDataSourceNodeAtIndex(FTinyCoverFlow*, unsigned index) {
    return sampleTile(index, stage::Size(160, 220));
}

unsigned LayoutPreview::FTCFDataSourceNodeCount(FTinyCoverFlow*) { return kSampleItems; }

stage::Size LayoutPreview::cellSizeForTable(stage::TableView* table) {
    // A cell fills the view across the scroll direction and has a fixed length along it: 100 wide
    // when horizontal, 60 high otherwise.
    return table->isHorizontal() ? stage::Size(100, table->getViewSize().height)
                                 : stage::Size(table->getViewSize().width, 60);
}

stage::TableViewCell* LayoutPreview::tableCellAtIndex(stage::TableView* table, int index) {
    stage::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = stage::TableViewCell::create();
    // A dequeued cell still holds the tile of its earlier index, which would otherwise stay
    // beneath the new one.
    cell->removeAllChildren();
    stage::Size size = cellSizeForTable(table);
    // In a vertical table 300 wide the cell is 300 by 60, so the tile is 296 by 56, centred at
    // (150, 30).
    stage::Node* tile = sampleTile(static_cast<unsigned>(index), stage::Size(size.width - 4, size.height - 4));
    tile->setPosition(size.width / 2, size.height / 2);
    cell->addChild(tile);
    return cell;
}

int LayoutPreview::numberOfCellsInTableView(stage::TableView*) { return static_cast<int>(kSampleItems); }

}  // namespace desktop
