/*
 * Holds the scene tree and what hangs on its nodes: placement, look, focus, timers and actions.
 * Adding a child retains it and, under a running parent, enters it at once; removal runs the exit
 * handlers, then the cleanup, and lets go of the child last. Setters store a value and mark the
 * frame damaged when it differs, while transforms, displayed opacity and displayed colour are
 * worked out from the ancestors on each request. Timers and actions live in the director's
 * scheduler and action manager with the node as target, added paused while the node is not running
 * and resumed by onEnter. Handlers may change the tree while it is being walked, so those walks go
 * over retained snapshots.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/input/FocusManager.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NodeFocus.h"
#include "engine/nodes/Scene.h"

namespace stage {

namespace {

// Source of the arrival numbers that order siblings of equal z-order. It is shared by the whole
// tree, so a larger number means added or reordered later, whatever the parent.
unsigned g_arrivalCounter = 0;
// scheduleUpdate and unscheduleUpdate meet on this key, so a node's other timers need different
// ones.
const char* const kUpdateKey = "__update";

Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }
ActionManager& actions() { return *Director::getInstance()->getActionManager(); }

// Stores `value` in `field`; true (with the frame marked damaged) when it changed.
template <class T>
bool change(T& field, const T& value) {
    // An equal value costs no redraw, and the false result also keeps the geometry setters from
    // calling onTransformChanged.
    if (field == value) return false;
    field = value;
    Node::markDamaged();
    return true;
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children may outlive us when someone else retains them; they must not point back.
    for (Node* child : children_) {
        // Cleared before the release, which may delete the child.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    Director* director = Director::getInstance();
    // The timer made by scheduleUpdate captures a bare pointer to this node, so it must not
    // outlive the node.
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getActionManager()->removeAllActionsFromTarget(this);
}

// On success the creating reference passes to the autorelease pool, so a caller that wants to keep
// the node must retain it or add it to a parent. When init fails that reference is dropped here
// and the result is null.
Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool Node::init() { return true; }

// -- Children -----------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : -1); }

// A null child, the node itself and a child that already has a parent are ignored; to move a
// child, remove it from its old parent first. The overloads without a z-order or tag pass the
// child's present values, so these survive a removal and a new add.
void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this || child->parent_) return;
    insertChild(child, zOrder);
    // Set before the entry calls, so that the child's onEnter already sees its tag.
    child->tag_ = tag;
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The name, like the tag, is in place before the child can be entered.
void Node::addChild(Node* child, int zOrder, const std::string& name) {
    if (!child) return;
    child->setName(name);
    addChild(child, zOrder, child->tag_);
}

void Node::markDamaged() { Director::getInstance()->markFrameDamaged(); }

void Node::insertChild(Node* child, int zOrder) {
    markDamaged();
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->arrival_ = ++g_arrivalCounter;
    children_.push_back(child);
    // Sorting waits until getChildren is called, so adding many children in a row costs one sort.
    childrenDirty_ = true;
}

// Const because reading the children triggers it; the list and its flag are mutable for this. For
// example, children with (z-order, arrival) of (1, 5), (1, 6) and (0, 7) end up as (0, 7), (1, 5),
// (1, 6).
void Node::sortChildren() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

// The reference is to the live list: adding or removing a child invalidates iterators into it, so
// callers that run handlers copy it first.
const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return children_;
}

// With duplicate tags the child drawn first wins, and that may change after a reorder.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren()) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

// The exit handlers and the cleanup run while the child is still attached, so they can reach its
// parent and scene.
void Node::detachChild(Node* child, bool cleanup) {
    // Keep the child alive through its exit handlers, which may release other references.
    RefPtr<Node> protector(child);
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Searched only now, because a handler above may already have removed the child. In that case
    // its reference is gone too, and a second release would be one too many.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        markDamaged();
        // Erasing keeps the others in order, so no new sort is needed.
        children_.erase(it);
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // A child's exit handler may remove siblings; take them one at a time from a copy.
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (auto& child : snapshot) {
        // Skips a child that an earlier sibling's handler has already taken out or moved
        // elsewhere.
        if (child->parent_ == this) detachChild(child.get(), cleanup);
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    markDamaged();
    child->zOrder_ = zOrder;
    // A fresh number puts the child last among its equals even when the z-order stays the same.
    // With three children at z-order 0 and arrivals 1, 2, 3, reordering the first to 0 gives it 4,
    // and it is drawn after the other two.
    child->arrival_ = ++g_arrivalCounter;
    childrenDirty_ = true;
}

// Under a parent the change goes through reorderChild, since the parent's list must be sorted
// again. Without one the value is just stored, and addChild picks it up later.
void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        change(zOrder_, z);
    }
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The topmost ancestor may be a plain node when the tree is not attached to a scene; the cast
    // then gives null. Called on a scene, it returns that scene.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// -- Geometry -----------------------------------------------------------------------------

void Node::setPosition(const Point& position) {
    if (change(position_, position)) onTransformChanged();
}

void Node::setAnchorPoint(const Point& anchor) {
    if (change(anchor_, anchor)) onTransformChanged();
}

Point Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (change(ignoreAnchor_, ignore)) onTransformChanged();
}

// The anchor is a fraction of the size, so a new size also moves the content: with anchor x 0.5,
// growing from width 100 to 200 shifts the left edge from 50 to 100 points left of the position.
void Node::setContentSize(const Size& size) {
    if (change(contentSize_, size)) onTransformChanged();
}

void Node::setScaleX(float scale) {
    if (change(scaleX_, scale)) onTransformChanged();
}

void Node::setScaleY(float scale) {
    if (change(scaleY_, scale)) onTransformChanged();
}

void Node::setRotation(float degrees) {
    if (change(rotation_, degrees)) onTransformChanged();
}

void Node::setVisible(bool visible) { change(visible_, visible); }

void Node::setOpacity(std::uint8_t opacity) { change(opacity_, opacity); }

void Node::setColor(const Color3B& color) { change(color_, color); }

void Node::setCascadeOpacityEnabled(bool on) { change(cascadeOpacity_, on); }

void Node::setCascadeColorEnabled(bool on) { change(cascadeColor_, on); }

AffineTransform Node::getNodeToParentTransform() const {
    // Local point p maps to: position + R * S * (p - anchorInPoints), where a node that
    // ignores its anchor is placed with its lower-left corner at the position.
    Point anchorPts = getAnchorPointInPoints();
    Point pos = position_;
    // Rotation and scale still turn about the anchor; only the placement shifts. With position (0,
    // 0) and an anchor at (100, 50) points, pos becomes (100, 50), and the unrotated, unscaled
    // lower-left corner lands on (0, 0).
    if (ignoreAnchor_) pos += anchorPts;
    // The y axis points up, where positive angles turn counter-clockwise, hence the minus. At 90
    // degrees c is 0 and s is -1, so a step of (1, 0) in the node becomes (0, -1), pointing down
    // in the parent.
    float radians = -rotation_ * static_cast<float>(M_PI) / 180.f;  // clockwise degrees
    float c = std::cos(radians), s = std::sin(radians);
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // Chosen so that the anchor point itself maps exactly to pos.
    t.tx = pos.x - (t.a * anchorPts.x + t.c * anchorPts.y);
    t.ty = pos.y - (t.b * anchorPts.x + t.d * anchorPts.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Works outwards: each ancestor's transform applies to the result of those below it, so the
    // order of the operands matters. The topmost node's own transform is included.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Point Node::convertToNodeSpace(const Point& world) const { return getWorldToNodeTransform().apply(world); }

Point Node::convertToWorldSpace(const Point& local) const { return getNodeToWorldTransform().apply(local); }

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Point();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// -- Look ---------------------------------------------------------------------------------

bool Node::isVisibleInTree() const {
    // Looks only at the flags, so a visible node outside a running scene also counts.
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

// The walk stops at the first ancestor that does not cascade, even if one above it does. Each step
// multiplies and rounds down: opacity 128 under a cascading parent of 128 gives 16384 / 255 = 64.
// The product can reach 65025, so the sum is done in unsigned rather than in eight bits.
std::uint8_t Node::getDisplayedOpacity() const {
    unsigned value = opacity_;
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) value = value * p->opacity_ / 255;
    return static_cast<std::uint8_t>(value);
}

Color3B Node::getDisplayedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    // The node's own cascade flag plays no part here; it matters to its children. A channel of 255
    // in an ancestor leaves the child's channel unchanged.
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r = r * p->color_.r / 255;
        g = g * p->color_.g / 255;
        b = b * p->color_.b / 255;
    }
    return Color3B(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
}

// -- Focus --------------------------------------------------------------------------------

namespace {

// The first text shown by a label in `node`'s subtree, in drawing order.
std::string firstShownText(const Node* node) {
    // A hidden node ends the search for its whole subtree; an empty label does not, and its
    // children are still tried.
    if (!node->isVisible()) return "";
    if (auto* label = dynamic_cast<const Label*>(node)) {
        if (!label->getString().empty()) return label->getString();
    }
    for (const Node* child : node->getChildren()) {
        std::string text = firstShownText(child);
        if (!text.empty()) return text;
    }
    return "";
}

}  // namespace

// Created on the first focus setting. Readers must test focus_ for null and take that as the
// defaults.
NodeFocus& Node::focusInfo() {
    if (!focus_) focus_ = std::make_unique<NodeFocus>();
    return *focus_;
}

void Node::setFocusable(bool focusable) {
    focusInfo().target = focusable ? NodeFocus::Target::Yes : NodeFocus::Target::No;
}

bool Node::isFocusable() const {
    // Without an explicit choice the node's class decides; setFocusable overrides that in either
    // direction.
    if (!focus_ || focus_->target == NodeFocus::Target::ByKind) return isFocusableByDefault();
    return focus_->target == NodeFocus::Target::Yes;
}

void Node::setFocusLabel(const std::string& label) {
    // Kept apart from the text, so an empty label set on purpose is returned as it is and stops
    // the search in getFocusLabel.
    focusInfo().hasLabel = true;
    focus_->label = label;
}

std::string Node::getFocusLabel() const {
    if (focus_ && focus_->hasLabel) return focus_->label;
    std::string text = firstShownText(this);
    return text.empty() ? Director::getInstance()->getFocusManager()->providedLabel(this) : text;
}

void Node::setFocusPreferred(bool preferred) { focusInfo().preferred = preferred; }
bool Node::isFocusPreferred() const { return focus_ && focus_->preferred; }

void Node::setFocusScope(bool scope) {
    if (isFocusScope() != scope) markDamaged();
    focusInfo().scope = scope;
}
bool Node::isFocusScope() const { return focus_ && focus_->scope; }

void Node::setFocusAction(std::function<void()> action) { focusInfo().action = std::move(action); }

// An empty function counts as no action and gives false. Once an action has run the result is
// true, whatever it did.
bool Node::performFocusAction() {
    if (!focus_ || !focus_->action) return false;
    // The action may remove this node; keep the function and the node alive through it.
    RefPtr<Node> protector(this);
    std::function<void()> action = focus_->action;
    action();
    return true;
}

void Node::setFocusDirectionHandler(std::function<bool(FocusDirection)> handler) {
    focusInfo().directions = std::move(handler);
}

bool Node::handleFocusDirection(FocusDirection direction) {
    if (!focus_ || !focus_->directions) return false;
    RefPtr<Node> protector(this);
    // Called through a copy, since the handler may replace itself by calling
    // setFocusDirectionHandler.
    std::function<bool(FocusDirection)> handler = focus_->directions;
    return handler(direction);
}

// -- Life ---------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked, so a child that a handler adds to this node meanwhile is
    // entered by addChild.
    running_ = true;
    resume();
    // Children may be added or removed by a child's onEnter; walk a snapshot.
    std::vector<RefPtr<Node>> snapshot(getChildren().begin(), getChildren().end());
    for (auto& child : snapshot) {
        // A child removed and added again during the walk has already been entered; the running
        // check avoids a second onEnter.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> snapshot(getChildren().begin(), getChildren().end());
    for (auto& child : snapshot) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> snapshot(getChildren().begin(), getChildren().end());
    for (auto& child : snapshot) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    pause();
    // Cleared before the children leave, so a child added by an exit handler is not entered.
    running_ = false;
    std::vector<RefPtr<Node>> snapshot(getChildren().begin(), getChildren().end());
    for (auto& child : snapshot) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    // Has no parent check: a child removed during the walk still has its timers and actions
    // stopped, and the snapshot keeps it alive until then.
    for (auto& child : snapshot) child->cleanup();
}

// -- Actions ------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // The last argument is the paused flag; an action given to a node that is not running waits
    // for onEnter.
    actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actions().removeAction(action); }
void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const { return actions().getNumberOfRunningActionsInTarget(this); }

// -- Timers -------------------------------------------------------------------------------

void Node::schedule(SchedulerFunc fn, float interval, const std::string& key) {
    scheduler().schedule(std::move(fn), this, interval, !running_, key);
}

void Node::schedule(SchedulerFunc fn, float interval, unsigned repeat, float delay, const std::string& key) {
    scheduler().schedule(std::move(fn), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(SchedulerFunc fn, float delay, const std::string& key) {
    // A repeat count of 0 means one call, made after the delay.
    scheduler().schedule(std::move(fn), this, 0.f, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(key, this); }
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

void Node::scheduleUpdate() {
    scheduler().schedule([this](float dt) { update(dt); }, this, 0.f, !running_, kUpdateKey);
}

void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

void Node::update(float) {}

// Affects this node only, not its children; onExit reaches those through their own onExit.
void Node::pause() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

// Since onEnter calls this unconditionally, a pause made before the node enters does not last past
// the entry.
void Node::resume() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

}  // namespace stage
