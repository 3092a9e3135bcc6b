#pragma once
// The pressed look of a tile in a table row (a poster, an episode number, a list row): the
// tile shows darker while a finger holds it, and goes back when the touch ends or turns
// into a drag.
//
// A screen is its table's delegate and sees a press in two halves: the table names the
// row (tableCellHighlight, before the screen's own touch handler) and the screen knows
// the column under the finger (onTouchesBegan). Either half may come first; the tile is
// shaded once both are known. Tiles are the row's children tagged column + 1, as in
// PosterGrid; a hidden tile or a column of -1 shows nothing.

#include "engine/base/Color.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/TableViewCell.h"

class TilePress {
public:
    // The share of its colour a held tile keeps, in 256ths.
    static constexpr int kShade = 150;
    // `colour` as a held tile shows it.
    static stage::Color3B shaded(const stage::Color3B& colour);

    void pressRow(stage::TableViewCell* row);
    void pressColumn(int column);
    void release();
    // The tile shown pressed, or null.
    stage::Node* pressedTile() const { return m_tile.get(); }

private:
    void shade();
    void unshade();

    stage::WeakRef<stage::TableViewCell> m_row;
    int m_iColumn = -1;
    stage::WeakRef<stage::Node> m_tile;
    // The held tile's own colour, given back on release.
    stage::Color3B m_colour;
};
