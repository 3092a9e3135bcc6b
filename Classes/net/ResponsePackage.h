#pragma once
// The HTTP callback of every API request: turns the finished response into a result
// state and a result value and hands them to the task's CallbackPackage.

#include "engine/base/Ref.h"

class FHttpClient;
class FHttpResponse;

class ResponsePackage : public stage::Ref {
public:
    // Autoreleased.
    static ResponsePackage* create();

    void onRequestCompleted(FHttpClient* client, FHttpResponse* response);

protected:
    ResponsePackage() = default;
    ~ResponsePackage() override = default;
};
