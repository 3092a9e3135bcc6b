#pragma once
// What a cover flow asks for its item nodes.

namespace stage {
class Node;
}

class FTinyCoverFlow;

class FTinyCoverFlowDataSource {
public:
    virtual ~FTinyCoverFlowDataSource() = default;

    // A new node for item `index` (autoreleased, without a parent), or null for none.
    virtual stage::Node* FTCFDataSourceNodeAtIndex(FTinyCoverFlow* view, unsigned index) = 0;
    virtual unsigned FTCFDataSourceNodeCount(FTinyCoverFlow* view) = 0;
};
