#pragma once
// The base of everything in a scene: a transform, children, timers and actions.
//
// Ownership: a parent retains its children; `create` returns an autoreleased node.
// Any other pointer to a node is either borrowed while the tree holds it or a WeakRef.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Scheduler.h"

namespace stage {

class Action;
class Scene;
class Touch;
struct NodeFocus;
enum class FocusDirection;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();

    // -- Children ---------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    void addChild(Node* child, int zOrder, const std::string& name);
    // Children in drawing order: ascending z-order, then order of addition.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getParent() const { return parent_; }
    // `cleanup` also stops the removed node's actions and timers, recursively.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    virtual void reorderChild(Node* child, int zOrder);
    // The scene this node is in, or null.
    Scene* getScene() const;

    // -- Geometry ---------------------------------------------------------------------
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }
    // Fraction of the content size that sits at the position; (0, 0) is bottom-left.
    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return anchor_; }
    Point getAnchorPointInPoints() const;
    // When set, the node is placed as if its anchor were (0, 0) (layers and scenes).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float scale) { setScaleX(scale); setScaleY(scale); }
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return zOrder_; }
    void setZOrder(int z) { setLocalZOrder(z); }
    int getZOrder() const { return zOrder_; }

    // Node space to parent space, and to world (design) space.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Point convertToNodeSpace(const Point& world) const;
    Point convertToWorldSpace(const Point& local) const;
    Point convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;
    // The content rectangle in world space.
    Rect getWorldBoundingBox() const;

    // -- Look -------------------------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // Visible itself and through every ancestor.
    bool isVisibleInTree() const;
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    // A node that cascades passes its own opacity and colour on to its children.
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Opacity and colour after the cascade of the ancestors.
    std::uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // Tells the director that something drawn changed. Every setter of a drawn property
    // calls it when the value really changes; a node kind with drawn state of its own
    // calls it from its setters too.
    static void markDamaged();

    // -- Identity ---------------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    // An object kept alive by the node for its owner's use.
    void setUserObject(Ref* object) { userObject_.reset(object); }
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // -- Focus (remote controls and keyboards; see FocusManager) -------------------------
    // A focus target can hold its scene's focus. Buttons, menu items and edit boxes are
    // targets unless switched off; any other node becomes one when its screen says so.
    void setFocusable(bool focusable);
    bool isFocusable() const;
    // A target that can take the focus now (controls and items: while enabled).
    virtual bool acceptsFocus() const { return isFocusable(); }
    // The short text a screen reader says for the target. Without one of its own: the
    // first text of the labels inside it that are shown, else what the focus manager's
    // label provider says (picture buttons).
    void setFocusLabel(const std::string& label);
    virtual std::string getFocusLabel() const;
    // The target the focus starts on when the scene has none yet.
    void setFocusPreferred(bool preferred);
    bool isFocusPreferred() const;
    // While a focus scope is shown, only the targets inside the topmost one take the
    // focus (an open box); the focus goes back where it was when the scope goes.
    void setFocusScope(bool scope);
    bool isFocusScope() const;
    // What OK does on the target; without an action OK taps the target's centre, so the
    // same handlers run as for a finger.
    void setFocusAction(std::function<void()> action);
    // OK on this target: true when done here, false to have the centre tapped.
    virtual bool performFocusAction();
    // A target that uses direction keys itself (a carousel turning) sees them first
    // while it has the focus; its handler returns false to let the focus move on.
    void setFocusDirectionHandler(std::function<bool(FocusDirection)> handler);
    bool handleFocusDirection(FocusDirection direction);
    // After the node took or lost its scene's focus.
    virtual void didGainFocus() {}
    virtual void didLoseFocus() {}

    // -- Life in the running scene ------------------------------------------------------
    // Called when the node (through its scene) becomes part of the running scene.
    virtual void onEnter();
    // Called when the entry transition of its scene has finished.
    virtual void onEnterTransitionDidFinish();
    // Called when its scene starts to leave through a transition.
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the node's actions and timers, recursively.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // -- Actions ----------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // -- Timers -----------------------------------------------------------------------
    // Timers belong to the node: they pause while it is not running and end with it.
    void schedule(SchedulerFunc fn, float interval, const std::string& key);
    void schedule(SchedulerFunc fn, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(SchedulerFunc fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    void pause();
    void resume();

protected:
    Node();
    ~Node() override;

    // Hook for subclasses whose geometry depends on the transform (clip rectangles).
    virtual void onTransformChanged() {}
    // Whether a node of this kind is a focus target unless told otherwise.
    virtual bool isFocusableByDefault() const { return false; }

private:
    void insertChild(Node* child, int zOrder);
    void sortChildren() const;
    void detachChild(Node* child, bool cleanup);
    NodeFocus& focusInfo();

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    unsigned arrival_ = 0;

    Point position_;
    Point anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    int zOrder_ = 0;
    bool ignoreAnchor_ = false;

    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    int tag_ = -1;
    std::string name_;
    RefPtr<Ref> userObject_;
    void* userData_ = nullptr;

    bool running_ = false;
    std::unique_ptr<NodeFocus> focus_;
};

}  // namespace stage
