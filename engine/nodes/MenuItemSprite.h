#pragma once
// A menu item that shows one of up to three images: normal, selected (while a touch is
// on it) and disabled. Only the normal image is required; a missing selected or disabled
// image shows the normal one instead. The images are children of the item placed at its
// origin; the item takes the normal image's size.

#include "engine/base/RefPtr.h"
#include "engine/nodes/MenuItem.h"

namespace stage {

class MenuItemSprite : public MenuItem {
public:
    // Null without a normal image. Images must not have a parent yet.
    static MenuItemSprite* create(Node* normal, Node* selected = nullptr, Node* disabled = nullptr,
                                  Callback callback = Callback());

    bool initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback);

    // Each replaces the image of that state (the old one is removed from the item). An
    // image that already has another parent is refused. A null normal image is ignored.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selected_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }
    // The image on show for the current state.
    Node* getShownImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;

private:
    bool replaceImage(RefPtr<Node>& slot, Node* image);
    void showImageOfState();

    RefPtr<Node> normal_;
    RefPtr<Node> selected_;
    RefPtr<Node> disabled_;
};

}  // namespace stage
