#pragma once
// Receives every answer of the push server. One instance serves the process (held by
// PushNotification), so an answer always finds its receiver.

#include "engine/base/Ref.h"

namespace stage {
class HttpClient;
class HttpResponse;
}  // namespace stage

class ServiceResponse : public stage::Ref {
public:
    static ServiceResponse* create();

    void onPushServerRegisterRequestCompleted(stage::HttpClient* client, stage::HttpResponse* response);
    void onReportNotificationRequestCompleted(stage::HttpClient* client, stage::HttpResponse* response);

protected:
    ServiceResponse() = default;
};
