#include "Classes/platform/AlertResult.h"

AlertResult* AlertResult::create(const std::string& name, std::int32_t buttonIndex) {
    auto* result = new AlertResult(name, buttonIndex);
    result->autorelease();
    return result;
}
