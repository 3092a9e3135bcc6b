#pragma once
// The running scene's node tree as JSON: {"scene": CLASS, "root": NODE}, each node with
// its class, name, tag, world bounding box, visibility, label text and picture name.

#include <json/json.h>

#include <string>

namespace stage {
class Node;
class Scene;
}  // namespace stage

namespace desktop {

// The C++ class of `node` without namespaces.
std::string className(const stage::Node* node);
Json::Value dumpNode(const stage::Node* node);
// The system class of the scene's top layer (its last child), or the scene's own class.
std::string sceneClass(const stage::Scene* scene);
Json::Value dumpScene(const stage::Scene* scene);

}  // namespace desktop
