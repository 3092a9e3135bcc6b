#pragma once
// The focus of remote controls and keyboards: one focused target in the running scene,
// moved by direction keys, Tab and touches, acted on by OK.
//
// Targets are the nodes that accept the focus (Node::acceptsFocus), shown with every
// ancestor, with some area on screen; a target inside a scroll view also counts while it
// is scrolled out of view, so that a direction key can bring it in. While a focus scope
// is shown (an open box), only the targets inside the topmost one count; the focus moves
// into it and goes back where it was when the scope goes.
//
// The focus starts on the scene's preferred target, else the first in reading order (and
// moves to a preferred target that appears later, until someone moves the focus). A
// focused target that goes (a list reloaded, a view swapped) hands the focus to the
// target nearest to where it was.
//
// The ring over the focused target shows once a direction key (or Tab) has been used;
// that first key only shows where the focus is. Moving the focus, showing the ring and
// scrolling a target into view mark the frame damaged like any other change.
//
// Directions: a focused target with a direction handler of its own (a carousel) sees the
// key first. Inside a scroll view the focus first looks among the view's own targets;
// when none lies that way and the view can scroll that way, it scrolls by one row (the
// focused target's extent) and looks again; otherwise the whole screen is searched
// (FocusSearch). A target the focus lands on is scrolled wholly into view.
//
// OK runs the target's own focus action, else it taps the target's centre through the
// touch dispatcher, so exactly the handlers of a finger run. Nodes are held weakly.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/WeakRef.h"
#include "engine/input/FocusSearch.h"

namespace stage {

class Node;
class Scene;
class ScrollView;

class FocusManager {
public:
    // The touch id of the taps OK makes; no host uses it.
    static constexpr int kFocusTouchId = 1 << 30;

    // -- Keys -----------------------------------------------------------------------------
    // True when the key did something (showed the ring, moved the focus or scrolled).
    bool move(FocusDirection direction);
    // Tab (forward) and Shift-Tab: the next or previous target in reading order, wrapping.
    bool moveInReadingOrder(bool forward);
    // OK on the focused target; false when nothing has the focus.
    bool activate();
    // A touch went down at `location` (design points): the focus moves to the topmost
    // target under it.
    void noteTouch(const Point& location);

    // -- State ----------------------------------------------------------------------------
    // The focused target of the running scene, brought up to date; null when there is
    // none (no targets, or a transition is running).
    Node* getFocused();
    // Moves the focus to `node`; false when it is not a target right now.
    bool setFocused(Node* node);
    // The targets that can take the focus now, in drawing order.
    std::vector<Node*> getTargets();
    bool isRingShown() const { return ringShown_; }
    void setRingShown(bool shown);
    // Where the ring goes: the part of the focused target on screen, in world points.
    bool getRingBox(Rect& world);
    // Follows the tree: scopes that opened or closed, a focused target that went.
    void refresh();
    // Called with the new target each time the focus moves while the ring is shown, for
    // screen readers.
    void setChangeListener(std::function<void(Node*)> listener) { listener_ = std::move(listener); }
    // Names targets that show no text of their own (picture buttons), in the app's
    // language; "" when it knows none.
    void setLabelProvider(std::function<std::string(const Node*)> provider) { labels_ = std::move(provider); }
    std::string providedLabel(const Node* node) const { return labels_ ? labels_(node) : std::string(); }
    // Forgets the focus, the scopes and the ring (engine reset); the listener and the
    // label provider stay.
    void reset();

private:
    struct Target {
        Node* node = nullptr;
        Rect box;         // world
        Rect shown;       // the part of the box on screen
        bool onScreen = false;
    };
    struct SavedFocus {
        WeakRef<Node> scope;
        WeakRef<Node> focus;
        Rect box;
        bool hasBox = false;
    };

    // The targets of the running scene that count now (inside the active scope).
    std::vector<Target> collect(Node** activeScope = nullptr);
    const Target* find(const std::vector<Target>& targets, const Node* node) const;
    void focusOn(Node* node, const Rect& box);
    // The best target from `from` among those inside `within` (null: on screen).
    const Target* search(const std::vector<Target>& targets, const Rect& from, FocusDirection direction,
                         const Node* exclude, ScrollView* within) const;
    Scene* currentScene() const;
    // The target a moving key starts from; null when nothing has the focus or when this
    // key only showed the ring (`used` then says so).
    Node* keyStart(bool& used);

    WeakRef<Scene> scene_;
    WeakRef<Node> focused_;
    Rect lastBox_;
    bool hasLastBox_ = false;
    std::vector<SavedFocus> scopes_;
    bool ringShown_ = false;
    // The focus was given by default, to something other than the preferred target.
    bool autoPicked_ = false;
    std::function<void(Node*)> listener_;
    std::function<std::string(const Node*)> labels_;
};

}  // namespace stage
