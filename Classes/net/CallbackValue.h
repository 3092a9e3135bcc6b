#pragma once
// What a picture requester gets back with its answer: the sprite to fill, where the
// picture is stored, and the requester's own index and text, passed back unchanged.
//
// The sprite is held weakly: a cell that was released before its picture arrived reads
// as null here, and nothing may touch it.

#include <string>

#include "engine/base/WeakRef.h"
#include "engine/nodes/Node.h"

class CallbackValue {
public:
    CallbackValue() = default;
    CallbackValue(stage::Node* node, std::string key, std::string path, int index, std::string extra);
    virtual ~CallbackValue();

    CallbackValue(const CallbackValue&) = default;
    CallbackValue& operator=(const CallbackValue&) = default;
    CallbackValue(CallbackValue&&) = default;
    CallbackValue& operator=(CallbackValue&&) = default;

    // The sprite while it lives, else null.
    stage::Node* getNode() const { return node.get(); }

    // The sprite that is to show the picture; not owned.
    stage::WeakRef<stage::Node> node;
    // The image code on input; the stored entry's name ("data/" + file name) after.
    std::string key;
    // The full path of the stored file.
    std::string path;
    // The requester's own number (a cell index, for example).
    int index = 0;
    // The requester's own text.
    std::string extra;
};
