/*
 * Searches a stage tree by child tag, picture name or label text. The picture finders test nodes
 * with pictureOf during walkTree, and the text finders filter findAll<stage::Label>, so both take
 * their depth-first order and hidden-branch pruning from those templates. findPicture and findText
 * take the front of the full list, so they agree with findByPicture and findByText.
 */
#include "unit/screens/NodeFinder.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

namespace screentest {

std::size_t taggedCount(const stage::Node* node, int tag) {
    std::size_t n = 0;
    if (!node) return n;
    for (stage::Node* child : node->getChildren())
        if (child->getTag() == tag) ++n;
    return n;
}

std::string pictureOf(const stage::Node* node) {
    if (auto* sprite = dynamic_cast<const stage::Sprite*>(node)) return sprite->getFileName();
    if (auto* nine = dynamic_cast<const stage::Scale9Sprite*>(node)) return nine->getFileName();
    return "";
}

std::vector<stage::Node*> findByPicture(const stage::Node* root, const std::string& fileName, Visibility visibility) {
    std::vector<stage::Node*> out;
    // pictureOf returns an empty string for a node that is neither kind of sprite, so without this
    // check an empty name would match plain nodes and labels.
    if (fileName.empty()) return out;
    walkTree(root, visibility, [&](stage::Node* node) {
        if (pictureOf(node) == fileName) out.push_back(node);
        // Returning true keeps descending, so pictures nested under a matching sprite are found
        // too.
        return true;
    });
    return out;
}

stage::Node* findPicture(const stage::Node* root, const std::string& fileName, Visibility visibility) {
    std::vector<stage::Node*> all = findByPicture(root, fileName, visibility);
    return all.empty() ? nullptr : all.front();
}

std::vector<stage::Label*> findByText(const stage::Node* root, const std::string& text, Visibility visibility) {
    std::vector<stage::Label*> out;
    for (stage::Label* label : findAll<stage::Label>(root, visibility))
        if (label->getString() == text) out.push_back(label);
    return out;
}

stage::Label* findText(const stage::Node* root, const std::string& text, Visibility visibility) {
    std::vector<stage::Label*> all = findByText(root, text, visibility);
    return all.empty() ? nullptr : all.front();
}

std::vector<std::string> textsOf(const stage::Node* root, Visibility visibility) {
    std::vector<std::string> out;
    for (stage::Label* label : findAll<stage::Label>(root, visibility)) out.push_back(label->getString());
    return out;
}

}  // namespace screentest
