/*
 * Builds a JSON snapshot of a node tree by recursion from the scene down. The run-time type of a
 * node decides both its reported class and which optional fields it gets. dumpScene asks the
 * Director for the focused node once and passes the pointer down, so that dumpNode can mark the
 * match by comparing addresses. The nodes are only read, through const pointers.
 */
#include "host/desktop/TreeDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/director/Director.h"
#include "engine/input/FocusManager.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/ControlSlider.h"
#include "engine/nodes/EditBox.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

namespace desktop {

std::string className(const stage::Node* node) {
    if (!node) return "";
    const char* mangled = typeid(*node).name();
    int status = 0;
    // The demangler returns a buffer from malloc, so the pointer releases it with free, not
    // delete. If demangling fails, the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Keeps what follows the last "::", so "stage::Label" becomes "Label"; a name without colons
    // stays whole.
    auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

namespace {

// The first matching type wins. An empty result makes dumpNode leave out the "image" key.
std::string imageOf(const stage::Node* node) {
    if (auto* sprite = dynamic_cast<const stage::Sprite*>(node)) return sprite->getFileName();
    if (auto* sliced = dynamic_cast<const stage::Scale9Sprite*>(node)) return sliced->getFileName();
    if (auto* button = dynamic_cast<const stage::ControlButton*>(node)) return button->getBackgroundFileName();
    if (auto* slider = dynamic_cast<const stage::ControlSlider*>(node)) return slider->getBackgroundFileName();
    if (auto* box = dynamic_cast<const stage::EditBox*>(node)) return box->getBackgroundFileName();
    return "";
}

}  // namespace

// Unlike className, this needs a non-null node. Children are nested in the order getChildren gives
// them.
Json::Value dumpNode(const stage::Node* node, const stage::Node* focused) {
    Json::Value out(Json::objectValue);
    out["class"] = className(node);
    out["name"] = node->getName();
    out["tag"] = node->getTag();
    stage::Rect box = node->getWorldBoundingBox();
    out["x"] = box.origin.x;
    out["y"] = box.origin.y;
    out["w"] = box.size.width;
    out["h"] = box.size.height;
    out["visible"] = node->isVisibleInTree();
    if (auto* label = dynamic_cast<const stage::Label*>(node)) out["text"] = label->getString();
    std::string image = imageOf(node);
    if (!image.empty()) out["image"] = image;
    if (node->acceptsFocus()) {
        out["focusable"] = true;
        out["focused"] = node == focused;
        out["label"] = node->getFocusLabel();
    }
    Json::Value children(Json::arrayValue);
    for (const stage::Node* child : node->getChildren()) children.append(dumpNode(child, focused));
    out["children"] = children;
    return out;
}

std::string sceneClass(const stage::Scene* scene) {
    if (!scene) return "";
    const auto& children = scene->getChildren();
    return children.empty() ? className(scene) : className(children.front());
}

Json::Value dumpScene(const stage::Scene* scene) {
    Json::Value out(Json::objectValue);
    out["scene"] = sceneClass(scene);
    const stage::Node* focused = stage::Director::getInstance()->getFocusManager()->getFocused();
    // A null scene still gives both keys: "scene" is empty and "root" is JSON null.
    out["root"] = scene ? dumpNode(scene, focused) : Json::Value(Json::nullValue);
    return out;
}

}  // namespace desktop
