#pragma once
// The bridge to the host's video player. The library never plays video itself: it hands
// the host one play-parameter record per playback (see PlayParameterRecord) and shows or
// hides the host's player view.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "Classes/platform/PlayerImpl.h"
#include "Classes/toolkit/TSingleton.h"
#include "engine/base/Ref.h"

class Player : public TSingleton<Player> {
public:
    Player();
    ~Player();

    // Replaces any previous implementation with the platform's. Returns true.
    bool Initialize();
    void Finalize();

    // Hands the record's JSON text to the host and returns at once; playback runs there.
    void doPlay(const std::string& record);
    void setPlayerViewVisible(bool visible);

    bool hasImplementation() const { return m_pImpl != nullptr; }

private:
    std::unique_ptr<PlayerImpl> m_pImpl;
};

// Asks the host to remove its player and remembers `callback` on `target` for the host's
// answer (nativeSetPlayerGoneDone). The target is held weakly: an answer that comes after
// it has died calls nothing. A later request replaces the remembered pair.
template <class T>
void setPlayerGoneInAndroid(T* target, void (T::*callback)());

// The type-erased form: `invoke` receives the live target.
void setPlayerGoneInAndroid(stage::Ref* target, std::function<void(stage::Ref* target)> invoke);

// The host has removed its player: calls the remembered pair, if its target still lives.
void onSetPlayerGoneDone();

template <class T>
void setPlayerGoneInAndroid(T* target, void (T::*callback)()) {
    static_assert(std::is_base_of<stage::Ref, T>::value, "the target must be an engine object");
    if (!target || !callback) {
        setPlayerGoneInAndroid(static_cast<stage::Ref*>(nullptr), nullptr);
        return;
    }
    setPlayerGoneInAndroid(static_cast<stage::Ref*>(target), [callback](stage::Ref* live) {
        if (T* self = dynamic_cast<T*>(live)) (self->*callback)();
    });
}
