/*
 * Forwards the push server's two kinds of HTTP answer to PushNotification's static handlers. The
 * client argument is dropped, and a null response is passed on as it is.
 */
#include "Classes/platform/ServiceResponse.h"

#include "Classes/platform/PushNotification.h"

ServiceResponse* ServiceResponse::create() {
    auto* response = new ServiceResponse();
    response->autorelease();
    return response;
}

void ServiceResponse::onPushServerRegisterRequestCompleted(stage::HttpClient*, stage::HttpResponse* response) {
    PushNotification::didRegister(response);
}

void ServiceResponse::onReportNotificationRequestCompleted(stage::HttpClient*, stage::HttpResponse* response) {
    PushNotification::didReport(response);
}
