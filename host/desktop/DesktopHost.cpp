#include "host/desktop/DesktopHost.h"

#include <json/json.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "Classes/net/FHttpClient.h"
#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostNatives.h"
#include "Classes/platform/InProcessHostBridge.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Renderer.h"
#include "host/desktop/DeviceAnswers.h"
#include "host/desktop/Simulator.h"
#include "host/desktop/WindowHost.h"

namespace desktop {

struct DesktopHost::State {
    SimOptions options;
    // Made before the app starts so that labels measure their text with real fonts.
    stage::Renderer renderer;
    Json::Value device{Json::objectValue};
    std::ofstream hostLog;
};

DesktopHost::DesktopHost() : state_(std::make_unique<State>()) {}
DesktopHost::~DesktopHost() = default;

namespace {

bool readJsonObject(const std::string& path, Json::Value& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json::CharReaderBuilder builder;
    std::string why;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string s = text.str();
    if (!reader->parse(s.data(), s.data() + s.size(), &out, &why) || !out.isObject()) {
        error = path + " is not a JSON object" + (why.empty() ? "" : ": " + why);
        return false;
    }
    return true;
}

}  // namespace

bool DesktopHost::configure(const SimOptions& options, std::string& error) {
    state_->options = options;
    if (!options.config.empty()) {
        Json::Value config;
        if (!readJsonObject(options.config, config, error)) return false;
        // The app reads its service settings from the file this names.
        setenv("VEXO_CONFIG", options.config.c_str(), 1);
    }
    if (!options.device.empty() && !readJsonObject(options.device, state_->device, error)) return false;
    if (!options.hostLog.empty()) {
        state_->hostLog.open(options.hostLog, std::ios::out | std::ios::trunc);
        if (!state_->hostLog) {
            error = "cannot write " + options.hostLog;
            return false;
        }
    }
    InProcessHostBridge& bridge = InProcessHostBridge::installNew();
    installDeviceAnswers(bridge, state_->device);
    if (state_->hostLog.is_open()) {
        std::ofstream* log = &state_->hostLog;
        HostBridge::setObserver([log](const HostCallRecord& record) {
            Json::Value line = record.toJson();
            line["t"] = stage::Director::getInstance()->getAppTime();
            Json::StreamWriterBuilder builder;
            builder["indentation"] = "";
            *log << Json::writeString(builder, line) << "\n";
        });
    }
    auto& files = stage::FileUtils::getInstance();
    files.setResourceRoot(options.resources);
    files.setWritablePath(options.writable);
    return true;
}

void DesktopHost::attach(Simulator& sim) {
    stage::Renderer* renderer = &state_->renderer;
    sim.setScreenshot([renderer](const std::string& path, std::string& error) {
        if (renderer->saveRunningSceneToPNG(path)) return true;
        error = "cannot write the screenshot " + path;
        return false;
    });
    sim.setNetworkWait([](int ms) {
        // Only wait while something is on the wire, so idle frames cost nothing.
        FHttpClient* client = FHttpClient::getExistingInstance();
        stage::HttpClient* engineClient = stage::HttpClient::getExistingInstance();
        if (client && client->hasTransfersInFlight()) client->waitForActivity(ms);
        else if (engineClient && engineClient->hasTransfersInFlight()) engineClient->waitForActivity(ms);
    });
}

bool DesktopHost::start(const SimOptions& options, std::string& error) {
    if (!options.layout.empty()) {
        error = "--layout is not available yet";
        return false;
    }
    HostNatives::init(options.frameWidth, options.frameHeight);
    return true;
}

int DesktopHost::runWindow(Simulator& sim) {
    return desktop::runWindow(sim, state_->renderer, state_->options.writable);
}

void DesktopHost::finish() {
    HostBridge::setObserver(nullptr);
    if (state_->hostLog.is_open()) state_->hostLog.flush();
}

}  // namespace desktop
