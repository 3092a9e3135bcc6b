#pragma once
// Told when a cover flow lets go of an item node.

namespace stage {
class Node;
}

class FTinyCoverFlow;

class FTinyCoverFlowDelegate {
public:
    virtual ~FTinyCoverFlowDelegate() = default;

    // The node of item `index` is about to be removed from the view.
    virtual void FTCFDelegateNodeWillRemove(FTinyCoverFlow* view, stage::Node* node, unsigned index) = 0;
};
