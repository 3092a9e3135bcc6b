#pragma once
// A layer filled with one colour; its opacity is the colour's alpha.

#include "engine/nodes/Layer.h"

namespace stage {

class ColorLayer : public Layer {
public:
    static ColorLayer* create();
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color);

    // The fill colour with the current opacity as alpha.
    Color4B getFillColor() const { return Color4B(getColor(), getOpacity()); }
    void changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }
    void changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }

protected:
    ColorLayer() = default;
};

}  // namespace stage
