#pragma once
// One row (or column) of a table view. The table sets its index while the cell is shown
// and resets it to kInvalidIdx when the cell is recycled.

#include "engine/nodes/Node.h"

namespace stage {

class TableViewCell : public Node {
public:
    static constexpr int kInvalidIdx = -1;

    static TableViewCell* create();

    int getIdx() const { return idx_; }
    void setIdx(int idx) { idx_ = idx; }
    // Forgets the index; called when the table takes the cell out for reuse.
    virtual void reset() { idx_ = kInvalidIdx; }

protected:
    TableViewCell() = default;

private:
    int idx_ = kInvalidIdx;
};

}  // namespace stage
