#pragma once
// The base layer of every screen: controls report taps to OnClick and value changes to
// OnValueChanged, scene changes go through ReplaceScene, and a screen may build its nodes
// from a layout file, remembering each by name.

#include <map>
#include <string>

#include "Classes/toolkit/CCNodeBaseData.h"
#include "Classes/toolkit/FTinyXML.h"
#include "engine/base/Color.h"
#include "engine/nodes/Layer.h"

namespace stage {
class Scene;
}

class FBaseScene : public stage::Layer {
public:
    // A control (the engine object that was tapped) reports a tap.
    virtual void OnClick(stage::Ref* sender);
    // A slider reports a value change, with the control-event bits.
    virtual void OnValueChanged(stage::Ref* sender, unsigned int event);
    // Makes `scene` the running scene through a 0.2 s cross-fade.
    virtual void ReplaceScene(stage::Scene* scene);

    // -- Layout files -------------------------------------------------------------------
    // Resolves `name` through the search paths and parses it; false when missing or broken.
    bool LoadFromFile(const std::string& name);
    bool LoadFromBuffer(const char* bytes, std::size_t length);
    // Builds every top-level node of the loaded layout; `clear` first removes all children
    // and forgets every name. Returns true.
    bool InitFBase(bool clear);
    // Builds one node of `element` and its subtree, added to `parent` when there is one.
    stage::Node* CreateObject(stage::Node* parent, const FTinyXMLNode& element);
    // The most recently created node of that name, or null.
    stage::Node* getNode(const std::string& name) const;

    // Sizes `node` to the layout box and places it by its anchor inside the box, or at
    // (x, y) itself when `mode` is 1.
    void setPosScale(stage::Node* node, const CCNodeBaseData& data, int mode);
    void setPosScale(stage::Node* node, float x, float y, float w, float h);
    static stage::Color3B TextToColor3(const std::string& text);
    static stage::Color4B TextToColor4(const std::string& text);

    // The target of every layout button's touch-up-inside.
    void touchUpInsideAction(stage::Ref* sender, unsigned int event);

    // -- One creation operation per node kind -------------------------------------------
    // Each reads its kind's attributes from `element` and returns the new node, null when
    // it cannot be made. The two menu-item kinds also give their menu container.
    stage::Node* CreateLabel(const FTinyXMLNode& element, const CCNodeBaseData& data);
    stage::Node* CreateSprite(const FTinyXMLNode& element);
    stage::Node* CreateColorLayer(const FTinyXMLNode& element);
    stage::Node* CreateImageItem(const FTinyXMLNode& element, const CCNodeBaseData& data, stage::Node** menu);
    stage::Node* CreateToggleItem(const FTinyXMLNode& element, const CCNodeBaseData& data, stage::Node** menu);
    stage::Node* CreateEditBox(const FTinyXMLNode& element, const CCNodeBaseData& data);
    stage::Node* CreateSlicedSprite(const FTinyXMLNode& element);
    stage::Node* CreateSlider(const FTinyXMLNode& element);
    stage::Node* CreateTableView(const FTinyXMLNode& element, const CCNodeBaseData& data);
    stage::Node* CreateScrollView(const FTinyXMLNode& element, const CCNodeBaseData& data);
    stage::Node* CreateButton(const FTinyXMLNode& element, const CCNodeBaseData& data);
    stage::Node* CreateFMultiColumnTableView(const FTinyXMLNode& element, const CCNodeBaseData& data);
    stage::Node* CreateFTinyCoverFlow(const FTinyXMLNode& element, const CCNodeBaseData& data);
    stage::Node* CreateFScissorFrame(const FTinyXMLNode& element, const CCNodeBaseData& data);
    stage::Node* CreateCCWebView(const FTinyXMLNode& element, const CCNodeBaseData& data);

protected:
    FBaseScene() = default;
    ~FBaseScene() override;

    FTinyXML m_xml;
    // Borrowed: the nodes belong to the tree.
    std::map<std::string, stage::Node*> m_mapNodes;
};
