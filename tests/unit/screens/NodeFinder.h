#pragma once
// Finding nodes in a screen's tree: by class, by picture file name, by label text.
//
// Every finder walks the whole subtree below `root` (not `root` itself) depth first, in
// child order, so the first match is the one drawn first among its siblings. With
// Visibility::Shown a hidden node and everything under it are skipped, as the renderer
// skips them.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"

namespace stage {
class Label;
}

namespace screentest {

enum class Visibility { Any, Shown };

// Calls `visit` for every node below `root`; a false return prunes that node's subtree.
template <class Visit>
void walkTree(const stage::Node* root, Visibility visibility, Visit&& visit) {
    if (!root) return;
    for (stage::Node* child : root->getChildren()) {
        if (visibility == Visibility::Shown && !child->isVisible()) continue;
        if (visit(child)) walkTree(child, visibility, visit);
    }
}

// Every node of class T below `root`.
template <class T>
std::vector<T*> findAll(const stage::Node* root, Visibility visibility = Visibility::Any) {
    std::vector<T*> out;
    walkTree(root, visibility, [&](stage::Node* node) {
        if (auto* typed = dynamic_cast<T*>(node)) out.push_back(typed);
        return true;
    });
    return out;
}

// The first node of class T below `root`, or null.
template <class T>
T* findFirst(const stage::Node* root, Visibility visibility = Visibility::Any) {
    std::vector<T*> all = findAll<T>(root, visibility);
    return all.empty() ? nullptr : all.front();
}

// The direct children of class T.
template <class T>
std::vector<T*> childrenOf(const stage::Node* node) {
    std::vector<T*> out;
    if (!node) return out;
    for (stage::Node* child : node->getChildren())
        if (auto* typed = dynamic_cast<T*>(child)) out.push_back(typed);
    return out;
}

// How many direct children carry `tag`.
std::size_t taggedCount(const stage::Node* node, int tag);

// Sprites and scale-9 sprites drawing the picture `fileName` (as it was given, such as
// "Below Base.png").
std::vector<stage::Node*> findByPicture(const stage::Node* root, const std::string& fileName,
                                        Visibility visibility = Visibility::Any);
stage::Node* findPicture(const stage::Node* root, const std::string& fileName,
                         Visibility visibility = Visibility::Any);

// Labels showing exactly `text`.
std::vector<stage::Label*> findByText(const stage::Node* root, const std::string& text,
                                      Visibility visibility = Visibility::Any);
stage::Label* findText(const stage::Node* root, const std::string& text, Visibility visibility = Visibility::Any);

// The text of every label below `root`, in tree order.
std::vector<std::string> textsOf(const stage::Node* root, Visibility visibility = Visibility::Any);

// The picture file name of a sprite or scale-9 sprite; empty for any other node.
std::string pictureOf(const stage::Node* node);

}  // namespace screentest
