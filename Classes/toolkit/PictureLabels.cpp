#include "Classes/toolkit/PictureLabels.h"

#include <map>

#include "engine/director/Director.h"
#include "engine/input/FocusManager.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

namespace {

// Pictures by the words drawn on them; the pressed look of each says the same.
const std::map<std::string, std::string>& table() {
    static const std::map<std::string, std::string> labels = [] {
        const std::pair<const char*, const char*> words[] = {
            {"Circular frame", "主選單"},
            {"icon_1", "直播"}, {"icon_2", "影音"}, {"icon_3", "活動"}, {"icon_4", "個人"}, {"icon_5", "免費"},
            {"icon_01", "設定"}, {"icon_02", "收藏"}, {"icon_03", "紀錄"}, {"icon_04", "生活"},
            {"icon_05", "動漫"}, {"icon_06", "音樂"}, {"icon_07", "綜藝"}, {"icon_08", "電影"},
            {"icon_09", "戲劇"}, {"icon_10", "親子"}, {"icon_11", "熱門"},
            {"Back btn", "返回"}, {"Thumbs btn", "分享"}, {"Edit btn", "編輯"}, {"Delete btn", "刪除"},
            {"Confirm btn", "確定"}, {"Cancel btn", "取消"}, {"close icon", "關閉"},
            {"setting_btnlogin", "登入"}, {"setting_btnregister", "註冊"}, {"setting_btnforget", "忘記密碼"},
            {"setting_btnlogout", "登出"},
        };
        std::map<std::string, std::string> out;
        for (const auto& [stem, label] : words) {
            for (const char* look : {"-off.png", "-on.png", "_off.png", "_on.png", "_off base.png", "_on base.png"})
                out[std::string(stem) + look] = label;
        }
        return out;
    }();
    return labels;
}

std::string pictureOf(const stage::Node* node) {
    if (auto* button = dynamic_cast<const stage::ControlButton*>(node)) return button->getBackgroundFileName();
    if (auto* sprite = dynamic_cast<const stage::Sprite*>(node)) return sprite->getFileName();
    if (auto* sliced = dynamic_cast<const stage::Scale9Sprite*>(node)) return sliced->getFileName();
    return "";
}

}  // namespace

std::string PictureLabels::ofPicture(const std::string& file) {
    const auto slash = file.find_last_of('/');
    const auto it = table().find(slash == std::string::npos ? file : file.substr(slash + 1));
    return it == table().end() ? std::string() : it->second;
}

std::string PictureLabels::ofNode(const stage::Node* node) {
    if (!node || !node->isVisible()) return "";
    std::string label = ofPicture(pictureOf(node));
    if (!label.empty()) return label;
    for (const stage::Node* child : node->getChildren()) {
        label = ofNode(child);
        if (!label.empty()) return label;
    }
    return "";
}

void PictureLabels::install() {
    stage::Director::getInstance()->getFocusManager()->setLabelProvider(
        [](const stage::Node* node) { return ofNode(node); });
}
