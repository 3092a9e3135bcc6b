/*
 * Turns picture file names into the words drawn on them and offers the result to the engine's
 * focus manager as a label provider. The provider walks a node tree, takes the file name each node
 * draws, strips its folder and looks it up in one shared map. That map is built once from the word
 * list and only read afterwards.
 */
#include "Classes/toolkit/PictureLabels.h"

#include <map>

#include "engine/director/Director.h"
#include "engine/input/FocusManager.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

namespace {

// Pictures (their at-rest look) by the words drawn on them.
constexpr std::pair<const char*, const char*> kWords[] = {
    {"Circular frame_off base.png", "主選單"},
    {"icon_1-off.png", "直播"}, {"icon_2-off.png", "影音"}, {"icon_3-off.png", "活動"},
    {"icon_4-off.png", "個人"}, {"icon_5-off.png", "免費"},
    {"icon_01-off.png", "設定"}, {"icon_02-off.png", "收藏"}, {"icon_03-off.png", "紀錄"},
    {"icon_04-off.png", "生活"}, {"icon_05-off.png", "動漫"}, {"icon_06-off.png", "音樂"},
    {"icon_07-off.png", "綜藝"}, {"icon_08-off.png", "電影"}, {"icon_09-off.png", "戲劇"},
    {"icon_10-off.png", "親子"}, {"icon_11-off.png", "熱門"},
    {"Back btn_off.png", "返回"}, {"Thumbs btn_off.png", "分享"}, {"Edit btn_off.png", "編輯"},
    {"Delete btn_off.png", "刪除"}, {"Confirm btn_off.png", "確定"}, {"Cancel btn_off.png", "取消"},
    {"close icon_off.png", "關閉"},
    {"setting_btnlogin_off.png", "登入"}, {"setting_btnregister_off.png", "註冊"},
    {"setting_btnforget_off.png", "忘記密碼"}, {"setting_btnlogout_off.png", "登出"},
};

// The pressed look of each picture says the same: its name has "on" for "off".
const std::map<std::string, std::string>& table() {
    static const std::map<std::string, std::string> labels = [] {
        std::map<std::string, std::string> out;
        for (const auto& [file, label] : kWords) {
            std::string pressed = file;
            // Each listed name must contain "off": without it rfind returns npos and replace
            // throws std::out_of_range on the first lookup. Only the last "off" changes, so
            // "icon_1-off.png" also yields "icon_1-on.png".
            pressed.replace(pressed.rfind("off"), 3, "on");
            out[file] = label;
            out[pressed] = label;
        }
        return out;
    }();
    return labels;
}

// Any other node type, or a button or sprite whose picture is not listed, ends up without a label
// of its own, and the search moves on to its children.
std::string pictureOf(const stage::Node* node) {
    if (auto* button = dynamic_cast<const stage::ControlButton*>(node)) return button->getBackgroundFileName();
    if (auto* sprite = dynamic_cast<const stage::Sprite*>(node)) return sprite->getFileName();
    if (auto* sliced = dynamic_cast<const stage::Scale9Sprite*>(node)) return sliced->getFileName();
    return "";
}

}  // namespace

std::string PictureLabels::ofPicture(const std::string& file) {
    const auto slash = file.find_last_of('/');
    // Matching is exact and case-sensitive on the part after the last slash: "ui/icon_1-off.png"
    // is looked up as "icon_1-off.png".
    const auto it = table().find(slash == std::string::npos ? file : file.substr(slash + 1));
    return it == table().end() ? std::string() : it->second;
}

std::string PictureLabels::ofNode(const stage::Node* node) {
    // A hidden node ends the search for its whole subtree, so words that are not on show are not
    // spoken.
    if (!node || !node->isVisible()) return "";
    std::string label = ofPicture(pictureOf(node));
    if (!label.empty()) return label;
    // Depth first: a child's entire subtree is searched before its next sibling, and the node's
    // own picture wins over both.
    for (const stage::Node* child : node->getChildren()) {
        label = ofNode(child);
        if (!label.empty()) return label;
    }
    return "";
}

void PictureLabels::install() {
    // The lambda captures nothing, so the provider depends on no object's lifetime.
    stage::Director::getInstance()->getFocusManager()->setLabelProvider(
        [](const stage::Node* node) { return ofNode(node); });
}
