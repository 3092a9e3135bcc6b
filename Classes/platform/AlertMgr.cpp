#include "Classes/platform/AlertMgr.h"

#include <cstdarg>

#include "Classes/platform/AlertResult.h"
#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostMethods.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/RefPtr.h"

namespace {

std::string textOf(const char* text) { return text ? std::string(text) : std::string(); }

// Cuts `text` to at most `limit` bytes without splitting a UTF-8 sequence.
void cutToLength(std::string& text, std::size_t limit) {
    if (text.size() <= limit) return;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
}

}  // namespace

AlertMgr* AlertMgr::shared() {
    // Never destroyed: an answer may arrive at any time while the process lives.
    static AlertMgr* instance = new AlertMgr();
    return instance;
}

void AlertMgr::showAlert(const char* title, const char* message, const char* third, ...) {
    std::vector<std::string> buttons;
    va_list args;
    va_start(args, third);
    while (const char* button = va_arg(args, const char*)) buttons.emplace_back(button);
    va_end(args);
    showAlert(textOf(title), textOf(message), textOf(third), buttons);
}

void AlertMgr::showAlert(const std::string& title, const std::string& message, const std::string& third,
                         const std::vector<std::string>& buttons) {
    HostBridge::current().callVoid(HostMethods::kShowAlert, {title, message, third, buttonList(buttons)});
}

std::string AlertMgr::buttonList(const std::vector<std::string>& buttons) {
    if (buttons.empty()) return "OK";
    std::string list;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The host splits the list at commas; an empty text still needs its slot.
        list += buttons[i].empty() ? " " : buttons[i];
        if (i + 1 < buttons.size()) list += ",";
    }
    cutToLength(list, kMaxButtonListLength);
    return list;
}

void AlertMgr::OnClick(const std::string& name, std::int32_t buttonIndex) {
    // Observers run at once and may drop their subscriptions meanwhile; one that wants
    // the result later retains it.
    const stage::RefPtr<AlertResult> result = AlertResult::createOwned(name, buttonIndex);
    stage::NotificationCenter::getInstance().postNotification(name, result.get());
}
