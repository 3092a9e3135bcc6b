/*
 * Builds the context of a picture request; strings arrive by value and are moved in.
 */
#include "Classes/net/CallbackValue.h"

CallbackValue::CallbackValue(stage::Node* node, std::string key, std::string path, int index, std::string extra)
    : node(node), key(std::move(key)), path(std::move(path)), index(index), extra(std::move(extra)) {}

CallbackValue::~CallbackValue() = default;
