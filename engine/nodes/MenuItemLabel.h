#pragma once
// A menu item showing a label (or any node): it takes the label's size, grows by a fifth
// while a touch is on it, and tints the label with the disabled colour while disabled.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/nodes/MenuItem.h"

namespace stage {

class MenuItemLabel : public MenuItem {
public:
    // Null without a label or with one that already has a parent.
    static MenuItemLabel* create(Node* label, Callback callback = Callback());

    bool initWithLabel(Node* label, Callback callback);

    // Replaces the label; one that already has another parent is refused.
    void setLabel(Node* label);
    Node* getLabel() const { return label_.get(); }
    // Sets the text when the label is a Label, and takes its new size.
    void setString(const std::string& text);

    void setDisabledColor(const Color3B& color);
    const Color3B& getDisabledColor() const { return disabledColor_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemLabel() = default;

private:
    void fitLabel();

    RefPtr<Node> label_;
    Color3B disabledColor_{126, 126, 126};
    Color3B enabledColor_;
    float restScale_ = 1;
    bool zoomed_ = false;
};

}  // namespace stage
