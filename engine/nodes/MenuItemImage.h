#pragma once
// A sprite menu item made from picture files: normal, selected and disabled, each shown
// as a Sprite. An empty name means no image of that state.

#include <string>

#include "engine/nodes/MenuItemSprite.h"

namespace stage {

class MenuItemImage : public MenuItemSprite {
public:
    // Null when the normal picture is missing or does not decode; a selected or disabled
    // picture that is missing is left out (with the engine's warning).
    static MenuItemImage* create(const std::string& normal, const std::string& selected = "",
                                 const std::string& disabled = "", Callback callback = Callback());

    bool initWithFiles(const std::string& normal, const std::string& selected, const std::string& disabled,
                       Callback callback);

    // Replace one state's picture; an empty or missing name removes the selected or
    // disabled image and leaves the normal one as it is.
    void setNormalImageFile(const std::string& file);
    void setSelectedImageFile(const std::string& file);
    void setDisabledImageFile(const std::string& file);

protected:
    MenuItemImage() = default;
};

}  // namespace stage
