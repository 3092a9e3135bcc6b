/*
 * Keeps at most one tile darkened: each change of row or column first restores the old tile's
 * colour and then tries to shade the new one, so shading is not applied on top of shading.
 */
#include "Classes/screens/shared/TilePress.h"

namespace {

unsigned char shadedChannel(unsigned char channel) {
    // The product is computed as int, so it cannot overflow: 255 * 150 / 256 gives 149, and 200
    // gives 117.
    return static_cast<unsigned char>(channel * TilePress::kShade / 256);
}

}  // namespace

stage::Color3B TilePress::shaded(const stage::Color3B& colour) {
    return stage::Color3B(shadedChannel(colour.r), shadedChannel(colour.g), shadedChannel(colour.b));
}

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
    stage::Node* tile = row->getChildByTag(m_iColumn + 1);
    if (!tile || !tile->isVisible()) return;
    m_colour = tile->getColor();
    tile->setColor(shaded(m_colour));
    m_tile = tile;
}

void TilePress::unshade() {
    if (stage::Node* tile = m_tile.get()) tile->setColor(m_colour);
    m_tile.reset();
}
