#include "host/desktop/DesktopHost.h"

#include <json/json.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "Classes/net/FHttpClient.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostNatives.h"
#include "Classes/platform/InProcessHostBridge.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/director/GLView.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Canvas.h"
#include "host/desktop/DeviceAnswers.h"
#include "host/desktop/DeviceFile.h"
#include "host/desktop/HostBehaviours.h"
#include "host/desktop/HostLogLine.h"
#include "host/desktop/LayoutPreview.h"
#include "host/desktop/Simulator.h"
#include "host/desktop/WindowHost.h"

namespace desktop {

struct DesktopHost::State {
    SimOptions options;
    // Made before the app starts so that labels measure their text with real fonts, but
    // only once the environment is set: the font library starts a thread of its own that
    // reads the environment, and a change to it then may crash that thread.
    std::unique_ptr<stage::Renderer> renderer;
    stage::Renderer& ensureRenderer() {
        if (!renderer) renderer = std::make_unique<stage::Renderer>();
        return *renderer;
    }
    HostBehaviours behaviours;
    Json::Value device{Json::objectValue};
    std::ofstream hostLog;
};

DesktopHost::DesktopHost() : state_(std::make_unique<State>()) {}
// Defined here because the unique_ptr needs the complete State to delete it, and the header only
// declares that type.
DesktopHost::~DesktopHost() = default;

bool DesktopHost::configure(const SimOptions& options, std::string& error) {
    state_->options = options;
    if (!options.config.empty()) {
        // Checked here so that a bad file stops the host with its message; the app reads
        // the settings again from the file this names.
        if (!ServiceSettings::load(options.config, error)) return false;
        // The final 1 overwrites a value already in the environment, so the option wins over it.
        setenv(ServiceSettings::kEnvironmentVariable, options.config.c_str(), 1);
    }
    if (!options.device.empty()) {
        // Reading proves only that the file holds a JSON object; the member types are checked by
        // the second call, before handlers are built from them.
        if (!readDeviceFile(options.device, state_->device, error)) return false;
        if (!checkDeviceFile(state_->device, options.device, error)) return false;
    }
    if (!options.hostLog.empty()) {
        state_->hostLog.open(options.hostLog, std::ios::out | std::ios::trunc);
        if (!state_->hostLog) {
            error = "cannot write " + options.hostLog;
            return false;
        }
    }
    // The new bridge has to exist before the two installers below, which register their handlers
    // on this instance.
    InProcessHostBridge& bridge = InProcessHostBridge::installNew();
    installDeviceAnswers(bridge, state_->device);
    state_->behaviours.install(bridge, state_->device);
    if (state_->hostLog.is_open()) {
        // The observer keeps a raw pointer to a stream inside State, which is why finish() removes
        // the observer. The flag beside it is copied because `options` belongs to the caller.
        std::ofstream* log = &state_->hostLog;
        const bool showSecrets = options.showSecrets;
        HostBridge::setObserver([log, showSecrets](const HostCallRecord& record) {
            const Json::Value line = hostLogLine(record, stage::Director::getInstance()->getAppTime(), showSecrets);
            Json::StreamWriterBuilder builder;
            // An empty indentation makes the writer put the record on one line, so the log holds
            // one JSON value per line.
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
    sim.setLayoutLoader([](const std::string& path, std::string& error) {
        stage::Scene* scene = LayoutPreview::scene(path, error);
        if (!scene) return false;
        stage::Director::getInstance()->replaceScene(scene);
        return true;
    });
    State* state = state_.get();
    sim.setScreenshot([state, &sim](const std::string& path, std::string& error) {
        stage::Canvas canvas;
        if (state->ensureRenderer().renderRunningScene(canvas)) {
            state->behaviours.drawOverlays(canvas, sim.appTime());
            if (canvas.saveToPNG(path)) return true;
        }
        error = "cannot write the screenshot " + path;
        return false;
    });
    sim.setAlertAnswer([state](int index, std::string& error) { return state->behaviours.answerAlert(index, error); });
    sim.setFrameHook([state, &sim] { state->behaviours.onFrame(sim.appTime()); });
    sim.setNetworkWait([](int ms) {
        // Only wait while something is on the wire or being prepared off the main thread,
        // so idle frames cost nothing.
        FHttpClient* client = FHttpClient::getExistingInstance();
        stage::HttpClient* engineClient = stage::HttpClient::getExistingInstance();
        if (client && (client->hasTransfersInFlight() || client->hasWorkUnderWay())) client->waitForActivity(ms);
        else if (engineClient && engineClient->hasTransfersInFlight()) engineClient->waitForActivity(ms);
    });
}

bool DesktopHost::start(const SimOptions& options, std::string& error) {
    state_->ensureRenderer();
    if (!options.layout.empty()) return startLayout(options, error);
    HostNatives::init(options.frameWidth, options.frameHeight);
    return true;
}

int DesktopHost::runWindow(Simulator& sim) {
    // Screenshots are for the person at the window: next to them, not in the app's folder.
    const std::string& shots = state_->options.shots;
    return desktop::runWindow(sim, state_->ensureRenderer(), state_->behaviours, shots.empty() ? "." : shots);
}

bool DesktopHost::startLayout(const SimOptions& options, std::string& error) {
    // The layout alone, on the app's design resolution and resource folder.
    auto* view = stage::GLView::getInstance();
    view->setFrameSize(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight));
    view->setDesignResolutionSize(640, 1136, stage::ResolutionPolicy::ExactFit);
    stage::Director::getInstance()->setOpenGLView(view);
    // Added before the scene is built, so that the layout's files can be looked up in this folder
    // while it loads.
    stage::FileUtils::getInstance().addSearchPath("Vexo640x1136");
    stage::Scene* scene = LayoutPreview::scene(options.layout, error);
    if (!scene) return false;
    stage::Director::getInstance()->runWithScene(scene);
    return true;
}

void DesktopHost::finish() {
    // Files the app has promised (answers, pictures, the cache index) are on disk before
    // the process goes.
    if (FHttpClient* client = FHttpClient::getExistingInstance()) client->drainWork();
    HostBridge::setObserver(nullptr);
    if (state_->hostLog.is_open()) state_->hostLog.flush();
}

}  // namespace desktop
