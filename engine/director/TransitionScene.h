#pragma once
// A scene that shows the change from the running scene to a new one over a duration.
//
// Order of events: the old scene is told its exit has started and the new scene enters
// when the transition begins; when it ends, the new scene becomes the running scene, the
// old one exits (and is cleaned up), and the new one hears that its entry has finished.
// Touches are off meanwhile.

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Scene.h"

namespace stage {

class TransitionScene : public Scene {
public:
    enum class Kind {
        CrossFade,  // the new scene fades in over the old one
        Fade,       // the old scene fades to a colour, then the new one fades in from it
    };

    static TransitionScene* createCrossFade(float duration, Scene* scene);
    static TransitionScene* createFade(float duration, Scene* scene, const Color3B& color = Color3B::black());

    Kind getKind() const { return kind_; }
    float getDuration() const { return duration_; }
    // 0 at the start, 1 at the end.
    float getProgress() const;
    const Color3B& getFadeColor() const { return fadeColor_; }
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    TransitionScene() = default;
    bool initWith(Kind kind, float duration, Scene* scene, const Color3B& color);

private:
    void step(float dt);
    void finish();

    Kind kind_ = Kind::CrossFade;
    float duration_ = 0;
    float elapsed_ = 0;
    bool finished_ = false;
    Color3B fadeColor_ = Color3B::black();
    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
};

}  // namespace stage
