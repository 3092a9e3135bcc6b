#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "service/AccountApi.h"
#include "service/AccountStore.h"
#include "service/Catalog.h"
#include "service/FaultSwitches.h"
#include "service/PushRegistry.h"
#include "service/RequestLog.h"
#include "service/ServiceOptions.h"
#include "service/ServiceReply.h"
#include "service/ServiceRequest.h"
#include "service/TokenRegistry.h"
#include "service/UserLists.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

class ContentApi;
class ProgrammeGuide;

// The demo streaming service: one HTTP server on 127.0.0.1 that answers the client's
// content service ("/content/"), account service ("/account/"), configuration files
// ("/config/"), push server ("/push/") and stream playlists ("/media/"), plus
// "/admin/fault" to switch faults on a running service and "/admin/state".
class DemoService {
public:
    DemoService();
    ~DemoService();
    DemoService(const DemoService&) = delete;
    DemoService& operator=(const DemoService&) = delete;

    // Loads the catalogue, applies the faults, opens the log and binds the port.
    bool start(const ServiceOptions& options, std::string& error);
    int port() const { return port_; }
    // Answers requests until stop(); false when the server could not run.
    bool serve();
    void stop();

private:
    void answer(const httplib::Request& in, httplib::Response& out);
    // Everything above the HTTP layer: the handler's answer with the faults applied.
    ServiceReply dispatch(const ServiceRequest& request);
    ServiceReply route(const ServiceRequest& request);
    ServiceReply admin(const std::string& path, const ServiceRequest& request);
    ServiceReply push(const std::string& path, const ServiceRequest& request);
    ServiceReply config(const std::string& path) const;
    static ServiceReply media(const std::string& path);
    static ServiceReply fanPage();
    static ServiceReply index();
    static ServiceReply broken(const ServiceReply& reply);
    static std::map<std::string, std::string> formFields(const std::string& body);

    FaultSwitches faults_;
    RequestLog log_;
    Catalog catalog_;
    TokenRegistry tokens_;
    AccountStore accounts_;
    UserLists lists_;
    PushRegistry push_;
    AccountApi accountApi_;
    std::unique_ptr<ProgrammeGuide> guide_;
    std::unique_ptr<ContentApi> content_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    int listenSocket_ = -1;
    // Set by stop(); answers held back by a fault end when they see it.
    std::atomic<bool> stopping_{false};
};
