#include "service/DemoService.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "service/CatalogJson.h"
#include "service/CatalogLoader.h"
#include "service/HeldAnswer.h"
#include "service/ContentApi.h"
#include "service/ProgrammeGuide.h"
#include "service/QueryText.h"

namespace {

constexpr char kLoopback[] = "127.0.0.1";
constexpr int kRequestReadSeconds = 2;
constexpr std::size_t kWorkers = 64;
constexpr int kBacklog = 128;
// Marks an answer the failure-rate fault breaks off, for the request log.
constexpr char kFaultHeader[] = "X-Vexo-Fault";

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

ServiceReply methodNotAllowed() { return ServiceReply::text("method not allowed\n", 405); }

}  // namespace

// tokens_ and accountApi_ are handed members that the class declares earlier; members are built in
// declaration order, so both already exist here.
DemoService::DemoService() : tokens_(faults_), accountApi_(accounts_) {}

// Defined here and not in the header, because the unique_ptr members need the full types of
// ProgrammeGuide, ContentApi and httplib::Server to delete them.
DemoService::~DemoService() = default;

bool DemoService::start(const ServiceOptions& options, std::string& error) {
    for (const auto& fault : options.faults)
        if (!faults_.set(fault.first, fault.second, error)) return false;
    if (!options.logFile.empty() && !log_.open(options.logFile, error)) return false;

    const std::string& dir = options.catalogDir;
    const std::time_t started = std::time(nullptr);
    if (!CatalogLoader::load(dir, ServiceDay::containing(started), catalog_, error)) return false;
    Json::Value accounts, lists;
    if (!CatalogJson::readFile(dir + "/accounts.json", accounts, error) ||
        !CatalogJson::readFile(dir + "/lists.json", lists, error))
        return false;
    guide_ = std::make_unique<ProgrammeGuide>(catalog_);
    content_ = std::make_unique<ContentApi>(catalog_, *guide_, tokens_, accounts_, lists_);
    if (!accounts_.load(accounts, catalog_.day(), error) || !accountApi_.load(accounts, error) ||
        !content_->loadClients(accounts, error) || !push_.load(accounts, error) ||
        !lists_.load(lists, catalog_, started, error))
        return false;

    server_ = std::make_unique<httplib::Server>();
    const auto handler = [this](const httplib::Request& in, httplib::Response& out) { answer(in, out); };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Delete(".*", handler);
    server_->Patch(".*", handler);
    server_->Options(".*", handler);
    server_->set_payload_max_length(1 << 20);
    // A client that stalls part-way through its request holds a worker only briefly, and
    // there are workers to spare for everybody else meanwhile. The server owns the pool
    // it is handed.
    server_->set_read_timeout(kRequestReadSeconds, 0);
    server_->set_keep_alive_timeout(kRequestReadSeconds);
    server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // The HTTP layer listens with a backlog of 5, too few for a burst of clients: the
    // socket is noted as it is made and listens again with a longer queue once bound.
    // Its default options would also let a second service bind the same port and take
    // half of the connections unnoticed; a port in use is an error instead.
    server_->set_socket_options([this](socket_t sock) {
        const int on = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        listenSocket_ = sock;
    });
    // The logger sees every answer, also those the HTTP layer gives by itself (a POST
    // without a length, say), after it went out.
    server_->set_logger([this](const httplib::Request& in, const httplib::Response& out) {
        const bool dropped = out.get_header_value(kFaultHeader) == "dropped";
        log_.write(in.method, in.target.empty() ? in.path : in.target, dropped ? 0 : out.status);
    });

    if (options.port == 0) {
        port_ = server_->bind_to_any_port(kLoopback);
    } else if (server_->bind_to_port(kLoopback, options.port)) {
        port_ = options.port;
    }
    if (port_ > 0) {
        if (listenSocket_ >= 0) ::listen(listenSocket_, kBacklog);
        return true;
    }
    error = "cannot listen on 127.0.0.1:" + std::to_string(options.port);
    return false;
}

// Blocks the caller until stop() is called from another thread. Without a server from start() it
// answers false at once.
bool DemoService::serve() { return server_ && server_->listen_after_bind(); }

void DemoService::stop() {
    stopping_ = true;
    if (server_) server_->stop();
}

void DemoService::answer(const httplib::Request& in, httplib::Response& out) {
    ServiceRequest request;
    request.method = in.method;
    request.path = in.path;
    request.host = in.get_header_value("Host");
    request.body = in.body;
    // Decoded here rather than by the HTTP layer, which would read a "+" as a space.
    request.params = QueryText::pairs(QueryText::queryOf(in.target), QueryText::Plus::Plus);

    const bool faulty = !startsWith(request.path, "/admin/");
    if (faulty && faults_.latencyMs() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(faults_.latencyMs()));
    if (faulty && faults_.dropNext()) {
        // The status line and headers go out, then the connection closes without the
        // body: a transfer that fails half-way.
        out.status = 200;
        out.set_header(kFaultHeader, "dropped");
        out.set_content_provider(
            1024, "application/json", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }
    const ServiceReply reply = dispatch(request);
    HeldAnswer::apply(faulty ? faults_.holdFor(request.path) : FaultSwitches::Hold::None, reply, out, stopping_);
}

ServiceReply DemoService::dispatch(const ServiceRequest& request) {
    // Checked first, so that http500=all or malformed=all cannot lock out the call that clears
    // them.
    if (startsWith(request.path, "/admin/")) return route(request);
    // Refused before the call is served: a 500 on a token call grants no token, and a
    // refused call uses up nothing.
    if (faults_.http500(request.path)) return ServiceReply::text("Internal Server Error\n", 500);
    std::string refusal;
    if (faults_.refuse(request.path, refusal)) {
        Json::Value status(Json::objectValue);
        status["status"]["code"] = refusal;
        status["status"]["message"] = "refused by a fault switch";
        return ServiceReply::json(status);
    }
    // The handler runs in full before its answer is spoilt, so whatever it stored stays stored,
    // unlike with the two faults above.
    ServiceReply reply = route(request);
    if (faults_.malformed(request.path)) return broken(reply);
    return reply;
}

ServiceReply DemoService::route(const ServiceRequest& request) {
    const std::string& path = request.path;
    const bool get = request.method == "GET" || request.method == "HEAD";
    // The substr lengths are those of the prefixes: "/admin/" has 7 characters, so "/admin/fault"
    // becomes "fault".
    if (startsWith(path, "/admin/")) return admin(path.substr(7), request);
    if (startsWith(path, "/push/")) return request.method == "POST" ? push(path.substr(6), request) : methodNotAllowed();
    // Admin and push check methods for themselves and so come first. From here on other methods
    // get 405, even on an unknown path.
    if (!get) return methodNotAllowed();
    if (startsWith(path, "/content/")) return content_->handle(path.substr(9), request);
    if (startsWith(path, "/account/")) return accountApi_.handle(path.substr(9), request);
    if (startsWith(path, "/config/")) return config(path.substr(8));
    if (startsWith(path, "/media/")) return media(path.substr(7));
    if (path == "/fans") return fanPage();
    if (path == "/") return index();
    return ServiceReply::notFound();
}

// POST /admin/fault?NAME=VALUE... switches faults (several at once); GET shows them.
// POST /admin/verify?account=A follows the e-mail link of a new account.
ServiceReply DemoService::admin(const std::string& path, const ServiceRequest& request) {
    if (path == "fault") {
        if (request.method == "POST") {
            for (const auto& p : request.params) {
                std::string error;
                if (!p.first.empty() && !faults_.set(p.first, p.second, error)) {
                    Json::Value out(Json::objectValue);
                    out["error"] = error;
                    return ServiceReply::json(out, 400);
                }
            }
        } else if (request.method != "GET") {
            return methodNotAllowed();
        }
        return ServiceReply::json(faults_.describe());
    }
    if (path == "verify") {
        if (request.method != "POST") return methodNotAllowed();
        Json::Value out(Json::objectValue);
        out["verified"] = accounts_.verify(request.param("account"));
        return ServiceReply::json(out, out["verified"].asBool() ? 200 : 404);
    }
    if (path == "state") {
        Json::Value out(Json::objectValue);
        out["day"] = catalog_.day().compact();
        out["channels"] = static_cast<Json::UInt>(catalog_.channels().size());
        out["videos"] = static_cast<Json::UInt>(catalog_.videoCount());
        out["images"] = static_cast<Json::UInt>(catalog_.imageCount());
        out["accounts"] = static_cast<Json::UInt>(accounts_.size());
        out["faults"] = faults_.describe();
        out["push"] = push_.describe();
        return ServiceReply::json(out);
    }
    return ServiceReply::notFound();
}

ServiceReply DemoService::push(const std::string& path, const ServiceRequest& request) {
    const std::map<std::string, std::string> form = formFields(request.body);
    if (path == "api/register") return ServiceReply::json(push_.registerDevice(form));
    if (path == "api/open") return ServiceReply::json(push_.reportOpened(form));
    return ServiceReply::notFound();
}

std::map<std::string, std::string> DemoService::formFields(const std::string& body) {
    const std::multimap<std::string, std::string> pairs = QueryText::pairs(body, QueryText::Plus::Space);
    // The first of repeated names counts.
    std::map<std::string, std::string> out;
    for (const auto& pair : pairs) out.emplace(pair.first, pair.second);
    return out;
}

ServiceReply DemoService::config(const std::string& path) const {
    if (path == "Vexo2Production.properties") return ServiceReply::json(catalog_.properties());
    if (path == "type.conf") return ServiceReply::json(catalog_.typeConf());
    return ServiceReply::notFound();
}

// The stream addresses lead to playlists, so that a player (or curl) finds something
// there; the segments themselves are not served.
ServiceReply DemoService::media(const std::string& path) {
    const bool live = startsWith(path, "live/");
    // The size test keeps size() - 5 from wrapping round: "vod/" has only 4 characters, and
    // compare() throws on a position past the end.
    if ((!live && !startsWith(path, "vod/")) || path.size() < 6 || path.compare(path.size() - 5, 5, ".m3u8") != 0)
        return ServiceReply::notFound();
    std::string body = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:0\n";
    for (int i = 0; i < 6; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "#EXTINF:10.0,\nsegment-%05d.ts\n", i);
        body += line;
    }
    // The end mark tells a player that the list is complete; without it a player treats the list
    // as live and keeps fetching it again.
    if (!live) body += "#EXT-X-ENDLIST\n";
    ServiceReply reply = ServiceReply::text(body);
    reply.contentType = "application/vnd.apple.mpegurl";
    return reply;
}

ServiceReply DemoService::fanPage() {
    ServiceReply reply = ServiceReply::text(
        "<!DOCTYPE html><html lang=\"zh-Hant\"><head><meta charset=\"utf-8\"><title>Vexo!粉絲團</title></head>"
        "<body><h1>Vexo!粉絲團</h1><p>歡迎來到 Vexo 示範服務的粉絲專頁。</p></body></html>\n");
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

ServiceReply DemoService::index() {
    return ServiceReply::text(
        "vexo-demo-service\n"
        "  /content/...   content service (tokens, channels, catalogue, user lists, streams, image/resize)\n"
        "  /account/...   account service (v1/login/, v1/account/create, v1/account/forgotpassword)\n"
        "  /config/Vexo2Production.properties, /config/type.conf\n"
        "  /push/api/register, /push/api/open (POST)\n"
        "  /admin/fault, /admin/verify, /admin/state\n");
}

// A broken answer: JSON cut off half-way, anything else replaced by an HTML error page
// (neither a picture nor a token).
ServiceReply DemoService::broken(const ServiceReply& reply) {
    ServiceReply out = reply;
    if (reply.isJson()) {
        // Counted in bytes: a body of 101 keeps 50, and the cut may fall inside a multi-byte
        // character. Status and content type stay as the handler set them.
        out.body = reply.body.substr(0, reply.body.size() / 2);
        return out;
    }
    out.contentType = "text/html; charset=utf-8";
    out.body = "<html><head><title>502 Bad Gateway</title></head><body>服務暫時無法使用</body></html>\n";
    return out;
}
