#include "Classes/screens/shared/TilePress.h"

void TilePress::pressRow(stage::TableViewCell* row) {
    unshade();
    m_row = row;
    shade();
}

void TilePress::pressColumn(int column) {
    unshade();
    m_iColumn = column;
    shade();
}

void TilePress::release() {
    unshade();
    m_row.reset();
    m_iColumn = -1;
}

void TilePress::shade() {
    stage::TableViewCell* row = m_row.get();
    if (!row || m_iColumn < 0) return;
    auto* tile = dynamic_cast<stage::Sprite*>(row->getChildByTag(m_iColumn + 1));
    if (!tile || !tile->isVisible()) return;
    tile->setColor(stage::Color3B(kShade, kShade, kShade));
    m_tile = tile;
}

void TilePress::unshade() {
    if (stage::Sprite* tile = m_tile.get()) tile->setColor(stage::Color3B(255, 255, 255));
    m_tile.reset();
}
