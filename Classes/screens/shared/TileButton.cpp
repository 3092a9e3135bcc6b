#include "Classes/screens/shared/TileButton.h"

#include "Classes/SceneBase.h"
#include "Classes/screens/shared/PosterGrid.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableViewCell.h"

namespace TileButton {

stage::ControlButton* add(stage::Sprite* tile, int column, int unit, const std::string& picture, stage::Ref* target,
                          std::function<void(stage::Ref*, stage::ControlEvent)> action) {
    if (!tile) return nullptr;
    const stage::Size size = tile->getContentSize();
    stage::ControlButton* button = SceneBase::getButtonByFile(picture);
    button->setTag(10 * (column + 1) + unit);
    button->setPosition(size.width / 2, size.height / 2);
    // The tile is the focus target: OK taps its centre, where this button stands.
    button->setFocusable(false);
    button->addTargetWithActionForControlEvents(target, std::move(action), stage::ControlEvent::TouchUpInside);
    tile->addChild(button);
    return button;
}

int listIndexOf(const stage::Ref* sender) {
    const auto* button = dynamic_cast<const stage::Node*>(sender);
    const stage::Node* tile = button ? button->getParent() : nullptr;
    const auto* cell = tile ? dynamic_cast<const stage::TableViewCell*>(tile->getParent()) : nullptr;
    if (!cell) return -1;
    const int column = button->getTag() / 10 - 1;
    if (column < 0 || column >= PosterGrid::kColumns) return -1;
    return PosterGrid::itemIndex(cell->getIdx(), column);
}

}  // namespace TileButton
