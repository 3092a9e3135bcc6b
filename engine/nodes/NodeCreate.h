#pragma once
// Small helpers shared by the node kinds' `create` functions.

#include <string>

namespace stage {

// Ends a two-phase creation: the new object autoreleased when its initialisation
// succeeded, else freed and null.
template <class T>
T* autoreleasedOrNull(T* object, bool initialised) {
    if (!initialised) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// The file name part of a picture's path, as nodes report it in tree dumps.
inline std::string pictureFileName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace stage
