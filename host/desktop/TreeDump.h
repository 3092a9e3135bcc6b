#pragma once
// The running scene's node tree as JSON: {"scene": CLASS, "root": NODE}, each node with
// its class, name, tag, world bounding box, visibility, label text and picture name; a
// focus target also says so ("focusable"), whether it has the focus and its spoken label.

#include <json/json.h>

#include <string>

namespace stage {
class Node;
class Scene;
}  // namespace stage

namespace desktop {

// The C++ class of `node` without namespaces.
std::string className(const stage::Node* node);
// `focused` marks the node that has the focus (null: none).
Json::Value dumpNode(const stage::Node* node, const stage::Node* focused = nullptr);
// The class of the layer the scene was made for (its first child in drawing order, below
// any overlay), or the scene's own class when it has no children (a transition).
std::string sceneClass(const stage::Scene* scene);
Json::Value dumpScene(const stage::Scene* scene);

}  // namespace desktop
