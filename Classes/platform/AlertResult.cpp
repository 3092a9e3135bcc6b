/*
 * Creates alert results in two ways that differ in who holds the first reference.
 */
#include "Classes/platform/AlertResult.h"

AlertResult* AlertResult::create(const std::string& name, std::int32_t buttonIndex) {
    auto* result = new AlertResult(name, buttonIndex);
    result->autorelease();
    return result;
}

stage::RefPtr<AlertResult> AlertResult::createOwned(const std::string& name, std::int32_t buttonIndex) {
    // The count is 1 after new and 2 once the pointer holds it.
    stage::RefPtr<AlertResult> result(new AlertResult(name, buttonIndex));
    result->release();  // the pointer's own reference is the only one
    return result;
}
