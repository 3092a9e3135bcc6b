#include "Classes/screens/shared/TilePress.h"

namespace {

unsigned char shaded(unsigned char channel) { return static_cast<unsigned char>(channel * TilePress::kShade / 256); }

}  // namespace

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
    tile->setColor(stage::Color3B(shaded(m_colour.r), shaded(m_colour.g), shaded(m_colour.b)));
    m_tile = tile;
}

void TilePress::unshade() {
    if (stage::Node* tile = m_tile.get()) tile->setColor(m_colour);
    m_tile.reset();
}
