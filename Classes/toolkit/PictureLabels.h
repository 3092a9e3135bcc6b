#pragma once
// Spoken labels for picture buttons, which show their words only as pictures: the label
// of a target is the text of the first known picture in it (its own background or a
// sprite inside), in the app's language.

#include <string>

namespace stage {
class Node;
}

class PictureLabels {
public:
    // The label of a picture file ("icon_1-off.png" is the live area), "" for others.
    static std::string ofPicture(const std::string& file);
    // The label of the first known picture of `node` and its shown parts, "" for none.
    static std::string ofNode(const stage::Node* node);
    // Makes the engine name picture buttons this way.
    static void install();
};
