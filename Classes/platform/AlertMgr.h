#pragma once
// System alerts shown by the host. The answer comes back later as a notification: the
// host calls OnClick with a notification name and the chosen button, and observers of
// that name on the engine's notification centre receive an AlertResult.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

class AlertMgr : public stage::Ref {
public:
    // The one instance, made on first use and kept for the process.
    static AlertMgr* shared();

    // The button texts follow `third` and end with a null:
    //   showAlert("Title", "Message", nullptr, "OK", "Cancel", nullptr);
    // No button gives one "OK". Null texts are sent as "".
    void showAlert(const char* title, const char* message, const char* third, ...) __attribute__((sentinel));
    void showAlert(const std::string& title, const std::string& message, const std::string& third,
                   const std::vector<std::string>& buttons);

    // The host's list of buttons: the texts joined by ",", an empty text as " ", "OK"
    // when there are none, at most kMaxButtonListLength bytes (cut between characters).
    static std::string buttonList(const std::vector<std::string>& buttons);
    static constexpr std::size_t kMaxButtonListLength = 99;

    // The host's answer (the native OnClick): posts an AlertResult under `name`.
    static void OnClick(const std::string& name, std::int32_t buttonIndex);

protected:
    AlertMgr() = default;
};
