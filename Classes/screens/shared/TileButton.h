#pragma once
// A button standing on a poster tile of a PosterGrid row: the play buttons and selection
// toggles of the catalogue screens. The button knows its list index from its own cell, so
// it acts on its own tile whatever cell the table reported last.

#include <functional>
#include <string>

#include "engine/nodes/Control.h"

namespace stage {
class ControlButton;
class Ref;
class Sprite;
}  // namespace stage

namespace TileButton {

// A button of `picture` centred on `tile`, tagged 10 x (column + 1) + `unit`; its
// touch-up-inside runs `action` while `target` lives.
stage::ControlButton* add(stage::Sprite* tile, int column, int unit, const std::string& picture, stage::Ref* target,
                          std::function<void(stage::Ref*, stage::ControlEvent)> action);
// The list index of such a button from the row of its own cell and its column; -1 for
// anything else.
int listIndexOf(const stage::Ref* button);

}  // namespace TileButton
