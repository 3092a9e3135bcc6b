/*
 * Gives screens their shared plumbing. A layout is read from a file or a memory buffer into the
 * parsed document, and nodes built from it are later looked up by name in a map. Button taps
 * arrive at touchUpInsideAction and go on to the overridable OnClick, which does nothing by
 * default.
 */
#include "Classes/toolkit/FBaseScene.h"

#include "Classes/toolkit/FColorText.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/io/FileUtils.h"

FBaseScene::~FBaseScene() { m_mapNodes.clear(); }

void FBaseScene::OnClick(stage::Ref*) {}

void FBaseScene::OnValueChanged(stage::Ref*, unsigned int) {}

// When no transition can be made, the running scene stays as it is.
void FBaseScene::ReplaceScene(stage::Scene* scene) {
    if (auto* transition = stage::TransitionScene::createCrossFade(0.2f, scene)) {
        stage::Director::getInstance()->replaceScene(transition);
    }
}

bool FBaseScene::LoadFromFile(const std::string& name) {
    auto& files = stage::FileUtils::getInstance();
    std::vector<unsigned char> bytes;
    if (!files.getFileData(files.fullPathForFilename(name), bytes)) return false;
    return LoadFromBuffer(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool FBaseScene::LoadFromBuffer(const char* bytes, std::size_t length) { return m_xml.LoadFromBuffer(bytes, length); }

stage::Node* FBaseScene::getNode(const std::string& name) const {
    auto it = m_mapNodes.find(name);
    return it == m_mapNodes.end() ? nullptr : it->second;
}

void FBaseScene::setPosScale(stage::Node* node, const CCNodeBaseData& data, int mode) {
    if (mode == 1) {
        node->setContentSize(stage::Size(data.width, data.height));
        node->setPosition(data.x, data.y);
        return;
    }
    setPosScale(node, data.x, data.y, data.width, data.height);
}

// The anchor's share of the size is added so that the box keeps its corner at (x, y): x 10, width
// 100 and an anchor of 0.5 give a position of 60.
void FBaseScene::setPosScale(stage::Node* node, float x, float y, float w, float h) {
    node->setContentSize(stage::Size(w, h));
    const stage::Point& anchor = node->getAnchorPoint();
    node->setPosition(x + anchor.x * w, y + anchor.y * h);
}

stage::Color3B FBaseScene::TextToColor3(const std::string& text) { return FColorText::TextToColor3(text); }
stage::Color4B FBaseScene::TextToColor4(const std::string& text) { return FColorText::TextToColor4(text); }

void FBaseScene::touchUpInsideAction(stage::Ref* sender, unsigned int) { OnClick(sender); }
