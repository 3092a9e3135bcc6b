/*
 * Finds the nodes that can take the focus by walking the running scene, and keeps one of them
 * focused as the tree changes. Keys and touches first run refresh(), which follows scene changes,
 * scopes and vanished targets, then work on a list from collect(). A newly chosen target goes
 * through focusOn(), which runs the nodes' hooks and the listener. Lists hold boxes as measured at
 * that moment, so after a scroll they must be collected again before use.
 */
#include "engine/input/FocusManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/ScrollView.h"
#include "engine/render/ClipSource.h"

namespace stage {

namespace {

bool hasArea(const Rect& r) { return r.size.width > 0 && r.size.height > 0; }

// The overlap of two rectangles; empty (zero size) when they do not overlap.
Rect overlap(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    // For spans 0 to 10 and 20 to 30 the difference is 10 - 20 = -10, which the clamp turns into a
    // size of 0.
    return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

bool isInside(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (n == ancestor) return true;
    }
    return false;
}

// The scroll views around `node`, innermost first.
std::vector<ScrollView*> scrollViewsAround(const Node* node) {
    std::vector<ScrollView*> out;
    for (Node* n = node->getParent(); n; n = n->getParent()) {
        if (auto* scroll = dynamic_cast<ScrollView*>(n)) out.push_back(scroll);
    }
    return out;
}

bool scrollsAlong(const ScrollView* view, FocusDirection direction) {
    const auto d = view->getDirection();
    const bool across = direction == FocusDirection::Left || direction == FocusDirection::Right;
    if (d == ScrollView::Direction::Both) return true;
    return across ? d == ScrollView::Direction::Horizontal : d == ScrollView::Direction::Vertical;
}

// Moves `view`'s content by `world` (design points of the screen) as far as its range
// allows. Content a screen rests beyond its range on purpose is never pulled back the
// other way: on such an axis nothing moves.
bool scrollBy(ScrollView* view, Point world) {
    const AffineTransform t = view->getNodeToWorldTransform();
    // The world shift is divided by the view's scale: at scale 2, 40 world points change the
    // offset by 20. A factor of zero is replaced by 1 to keep the division defined.
    const float sx = std::fabs(t.a) > 0 ? std::fabs(t.a) : 1.f, sy = std::fabs(t.d) > 0 ? std::fabs(t.d) : 1.f;
    const Point from = view->getContentOffset();
    const Point wanted(from.x + world.x / sx, from.y + world.y / sy);
    const Point clamped = view->clampOffset(wanted);
    // Takes the clamped value only when it lies on the wanted side. Resting at 30 where the range
    // ends at 0, a wish for 50 clamps to 0: (0 - 30) * (50 - 30) is negative, so the axis stays at
    // 30.
    auto along = [](float from, float wanted, float clamped) {
        const float moved = clamped - from;
        return moved * (wanted - from) > 0 ? clamped : from;
    };
    const Point to(along(from.x, wanted.x, clamped.x), along(from.y, wanted.y, clamped.y));
    if (std::fabs(to.x - from.x) < 0.01f && std::fabs(to.y - from.y) < 0.01f) return false;
    view->setContentOffset(to, false);
    return true;
}

// Scrolls every view around `node` so that the node's box lies wholly inside it.
void scrollIntoView(Node* node) {
    // The box is measured anew for each view, because scrolling an inner view has moved the node
    // before the outer one is checked.
    for (ScrollView* view : scrollViewsAround(node)) {
        const Rect v = view->getFocusViewRect();
        const Rect b = node->getWorldBoundingBox();
        Point shift;
        // y points up. A box taller than the view is aligned by its top, a wider one by its left
        // edge, since both ends cannot fit. For a view from 0 to 400 and a box from -30 to 20, the
        // shift is 30 upwards.
        if (b.getMaxY() > v.getMaxY() || b.size.height > v.size.height) shift.y = v.getMaxY() - b.getMaxY();
        else if (b.getMinY() < v.getMinY()) shift.y = v.getMinY() - b.getMinY();
        if (b.getMinX() < v.getMinX() || b.size.width > v.size.width) shift.x = v.getMinX() - b.getMinX();
        else if (b.getMaxX() > v.getMaxX()) shift.x = v.getMaxX() - b.getMaxX();
        if (shift.x != 0 || shift.y != 0) scrollBy(view, shift);
    }
}

// One row (the focused target's extent) further into `view` that way.
bool scrollOneRow(ScrollView* view, FocusDirection direction, const Rect& focused) {
    if (!scrollsAlong(view, direction)) return false;
    switch (direction) {
        // Content moves against the key: going down lifts it by one target height, so that what
        // lies below comes into view.
        case FocusDirection::Down: return scrollBy(view, Point(0, focused.size.height));
        case FocusDirection::Up: return scrollBy(view, Point(0, -focused.size.height));
        case FocusDirection::Right: return scrollBy(view, Point(-focused.size.width, 0));
        case FocusDirection::Left: return scrollBy(view, Point(focused.size.width, 0));
    }
    return false;
}

// One pass over the tree, a parent before its children, gathering scopes and targets along with
// the clip each target lies in. A hidden node ends the walk for its whole subtree.
struct Walk {
    std::vector<Node*> scopes;
    std::vector<std::pair<Node*, Rect>> found;  // target, the clip it lies in

    void visit(Node* node, const Rect& clip) {
        if (!node->isVisible()) return;
        if (node->isFocusScope()) scopes.push_back(node);
        if (node->acceptsFocus()) found.emplace_back(node, clip);
        // A node's own clip narrows only its children; the node itself was recorded with the clip
        // from outside. A scroll view that does not clip passes the outer clip on unchanged.
        Rect inner = clip;
        Rect r;
        if (auto* scroll = dynamic_cast<ScrollView*>(node)) {
            if (scroll->isClippingToBounds()) inner = overlap(inner, scroll->getFocusViewRect());
        } else if (auto* source = dynamic_cast<ClipSource*>(node); source && source->getClipRect(r)) {
            inner = overlap(inner, r);
        }
        for (Node* child : node->getChildren()) visit(child, inner);
    }
};

}  // namespace

// Null during a transition, which makes refresh() leave all state as it is and collect() return
// nothing until a plain scene runs.
Scene* FocusManager::currentScene() const {
    Scene* scene = Director::getInstance()->getRunningScene();
    return dynamic_cast<TransitionScene*>(scene) ? nullptr : scene;
}

std::vector<FocusManager::Target> FocusManager::collect(Node** activeScope) {
    std::vector<Target> out;
    Scene* scene = currentScene();
    if (activeScope) *activeScope = nullptr;
    if (!scene) return out;
    const Size win = Director::getInstance()->getWinSize();
    Walk walk;
    walk.visit(scene, Rect(0, 0, win.width, win.height));
    // The scope visited last is the active one, so of two open boxes the later in the tree wins.
    Node* scope = walk.scopes.empty() ? nullptr : walk.scopes.back();
    if (activeScope) *activeScope = scope;
    for (auto& [node, clip] : walk.found) {
        if (scope && !isInside(node, scope)) continue;
        Target t;
        t.node = node;
        t.box = node->getWorldBoundingBox();
        if (!hasArea(t.box)) continue;
        t.shown = overlap(t.box, clip);
        t.onScreen = hasArea(t.shown);
        // Out of sight only counts where a scroll view can bring it back.
        if (!t.onScreen && scrollViewsAround(node).empty()) continue;
        out.push_back(t);
    }
    return out;
}

const FocusManager::Target* FocusManager::find(const std::vector<Target>& targets, const Node* node) const {
    for (const Target& t : targets) {
        if (t.node == node) return &t;
    }
    return nullptr;
}

void FocusManager::focusOn(Node* node, const Rect& box) {
    // The box is stored even when the node is unchanged, so that if the node goes, the search for
    // the nearest target starts from its latest place.
    lastBox_ = box;
    hasLastBox_ = true;
    // Either side's hook may change the tree (an edit box that stops editing tells its
    // screen); both stay alive through them.
    RefPtr<Node> old(focused_.get());
    RefPtr<Node> keep(node);
    if (old.get() == node) return;
    focused_.reset(node);
    if (ringShown_) Director::getInstance()->markFrameDamaged();
    if (old) old->didLoseFocus();
    if (node) node->didGainFocus();
    // Announced only if the hooks left the focus here, so the listener does not hear of a target
    // that has already been replaced.
    if (ringShown_ && listener_ && node && focused_.get() == node) listener_(node);
}

void FocusManager::refresh() {
    Scene* scene = currentScene();
    if (!scene) return;
    if (scene != scene_.get()) {
        scene_.reset(scene);
        focused_.reset();
        scopes_.clear();
        hasLastBox_ = false;
        autoPicked_ = false;
    }
    Node* active = nullptr;
    std::vector<Target> targets = collect(&active);

    // Boxes that closed give the focus back.
    auto open = [&](const SavedFocus& s) {
        Node* n = s.scope.get();
        return n && n->isFocusScope() && n->isVisibleInTree() && n->getScene() == scene;
    };
    // Each popped scope restores the focus and box saved when it opened. If the saved target has
    // gone since, its box still lets the nearest one be found below.
    while (!scopes_.empty() && !open(scopes_.back())) {
        SavedFocus saved = scopes_.back();
        scopes_.pop_back();
        focused_ = saved.focus;
        lastBox_ = saved.box;
        hasLastBox_ = saved.hasBox;
    }
    // A scope not on top of the stack has just opened. The last box is dropped so that the pick
    // inside goes by preference or reading order, not by closeness to something outside the scope.
    if (active && (scopes_.empty() || scopes_.back().scope.get() != active)) {
        scopes_.push_back(SavedFocus{WeakRef<Node>(active), focused_, lastBox_, hasLastBox_});
        hasLastBox_ = false;
    }

    if (const Target* t = find(targets, focused_.get())) {
        lastBox_ = t->box;
        hasLastBox_ = true;
        // The screen's main item may come after the screen (its list loads later); until
        // someone moves the focus, it goes there.
        if (!autoPicked_) return;
        for (const Target& p : targets) {
            if (p.node->isFocusPreferred() && p.onScreen) {
                autoPicked_ = false;
                focusOn(p.node, p.box);
                return;
            }
        }
        return;
    }
    // The focus went (or never was): the nearest target, else the preferred, else the first.
    const Target* pick = nullptr;
    const bool nearest = hasLastBox_;
    if (hasLastBox_) {
        float bestDistance = std::numeric_limits<float>::max();
        for (const Target& t : targets) {
            if (!t.onScreen) continue;
            const float dx = t.box.getMidX() - lastBox_.getMidX(), dy = t.box.getMidY() - lastBox_.getMidY();
            const float d = dx * dx + dy * dy;
            if (d < bestDistance) {
                bestDistance = d;
                pick = &t;
            }
        }
    }
    if (!pick) {
        for (const Target& t : targets) {
            if (t.node->isFocusPreferred()) {
                pick = &t;
                break;
            }
        }
    }
    if (!pick) {
        std::vector<Rect> boxes;
        std::vector<const Target*> shown;
        for (const Target& t : targets) {
            if (!t.onScreen) continue;
            boxes.push_back(t.box);
            shown.push_back(&t);
        }
        if (!shown.empty()) pick = shown[FocusSearch::readingOrder(boxes).front()];
    }
    if (pick) {
        // Only a first pick by reading order stays provisional and may later yield to a preferred
        // target. A target that replaced a lost one keeps the focus.
        autoPicked_ = !nearest && !pick->node->isFocusPreferred();
        RefPtr<Node> node(pick->node);
        const bool onScreen = pick->onScreen;
        focusOn(node.get(), pick->box);
        if (!onScreen) scrollIntoView(node.get());
    } else {
        focused_.reset();
    }
}

Node* FocusManager::getFocused() {
    refresh();
    return currentScene() ? focused_.get() : nullptr;
}

bool FocusManager::setFocused(Node* node) {
    refresh();
    autoPicked_ = false;
    std::vector<Target> targets = collect();
    const Target* t = find(targets, node);
    if (!t) return false;
    RefPtr<Node> keep(t->node);
    focusOn(keep.get(), t->box);
    scrollIntoView(keep.get());
    return true;
}

std::vector<Node*> FocusManager::getTargets() {
    refresh();
    std::vector<Node*> out;
    for (const Target& t : collect()) out.push_back(t.node);
    return out;
}

void FocusManager::setRingShown(bool shown) {
    if (ringShown_ == shown) return;
    ringShown_ = shown;
    Director::getInstance()->markFrameDamaged();
    // focusOn() stays silent while the ring is hidden, so the target that already has the focus is
    // announced when the ring appears.
    if (shown && listener_) {
        if (Node* node = getFocused()) listener_(node);
    }
}

bool FocusManager::getRingBox(Rect& world) {
    if (!ringShown_) return false;
    Node* node = getFocused();
    if (!node) return false;
    std::vector<Target> targets = collect();
    const Target* t = find(targets, node);
    if (!t || !t->onScreen) return false;
    world = t->shown;
    return true;
}

const FocusManager::Target* FocusManager::search(const std::vector<Target>& targets, const Rect& from,
                                                 FocusDirection direction, const Node* exclude,
                                                 ScrollView* within) const {
    std::vector<const Target*> pool;
    std::vector<Rect> boxes;
    for (const Target& t : targets) {
        // Ancestors of the excluded node are dropped too: a focusable container around the current
        // target is not a step in a direction.
        if (t.node == exclude || isInside(exclude, t.node)) continue;
        if (within ? !isInside(t.node, within) : !t.onScreen) continue;
        pool.push_back(&t);
        boxes.push_back(t.box);
    }
    const std::size_t i = FocusSearch::best(from, direction, boxes);
    return i == FocusSearch::kNone ? nullptr : pool[i];
}

// With the ring hidden, the first key is spent on showing it: `used` turns true and the result is
// null, which callers report as handled without moving. Either way a default pick no longer yields
// to a preferred target.
Node* FocusManager::keyStart(bool& used) {
    refresh();
    autoPicked_ = false;
    used = false;
    Node* current = focused_.get();
    if (!current) return nullptr;
    if (ringShown_) return current;
    setRingShown(true);
    used = true;
    return nullptr;
}

bool FocusManager::move(FocusDirection direction) {
    bool used = false;
    Node* current = keyStart(used);
    if (!current) return used;
    RefPtr<Node> keep(current);
    if (current->handleFocusDirection(direction)) return true;
    std::vector<Target> targets = collect();
    const Target* from = find(targets, current);
    if (!from) return false;
    const Rect box = from->box;
    const std::vector<ScrollView*> views = scrollViewsAround(current);
    ScrollView* view = views.empty() ? nullptr : views.front();
    const Target* next = nullptr;
    if (view) {
        RefPtr<ScrollView> keepView(view);
        next = search(targets, box, direction, current, view);
        if (!next && scrollOneRow(view, direction, box)) {
            targets = collect();
            // The focused target moved with the content; search from where it is now.
            const Target* moved = find(targets, current);
            next = search(targets, moved ? moved->box : box, direction, current, view);
            // A scroll that brings no target into reach still counts as handled: the focus stays,
            // and repeated presses scroll further until one appears or the range ends.
            if (!next) {
                if (moved) lastBox_ = moved->box;
                return true;
            }
        }
    }
    if (!next) next = search(targets, box, direction, current, nullptr);
    if (!next) return false;
    RefPtr<Node> node(next->node);
    focusOn(node.get(), next->box);
    scrollIntoView(node.get());
    return true;
}

bool FocusManager::moveInReadingOrder(bool forward) {
    bool used = false;
    Node* current = keyStart(used);
    if (!current) return used;
    std::vector<Target> targets = collect();
    std::vector<const Target*> pool;
    std::vector<Rect> boxes;
    for (const Target& t : targets) {
        // The current target stays in the pool even when scrolled out of sight, so that the step
        // is counted from its place.
        if (!t.onScreen && t.node != current) continue;
        pool.push_back(&t);
        boxes.push_back(t.box);
    }
    if (pool.size() < 2) return false;
    const std::vector<std::size_t> order = FocusSearch::readingOrder(boxes);
    std::size_t at = 0;
    while (at < order.size() && pool[order[at]]->node != current) ++at;
    const std::size_t n = order.size();
    // Adding n before subtracting keeps the unsigned index from wrapping below zero: with 4
    // targets, going back from 0 gives (0 + 4 - 1) % 4 = 3. If the current target is not in the
    // list, the first one is taken.
    const std::size_t next = at == n ? 0 : (forward ? (at + 1) % n : (at + n - 1) % n);
    RefPtr<Node> node(pool[order[next]]->node);
    focusOn(node.get(), pool[order[next]]->box);
    scrollIntoView(node.get());
    return true;
}

bool FocusManager::activate() {
    RefPtr<Node> node(getFocused());
    if (!node) return false;
    if (node->performFocusAction()) return true;
    Rect box;
    std::vector<Target> targets = collect();
    const Target* t = find(targets, node.get());
    if (!t) return false;
    // Only a visible point can be tapped, so the target is scrolled in and measured again; if it
    // stays hidden, no tap is made.
    if (!t->onScreen) {
        scrollIntoView(node.get());
        targets = collect();
        t = find(targets, node.get());
        if (!t || !t->onScreen) return false;
    }
    // The centre of the visible part, not of the whole box: a box from 0 to 100 clipped at 40 is
    // tapped at 20.
    const Point centre(t->shown.getMidX(), t->shown.getMidY());
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    // Sent straight to the dispatcher, so noteTouch() does not run and the tap does not pick the
    // focus anew.
    touches->touchBegan(kFocusTouchId, centre);
    touches->touchEnded(kFocusTouchId, centre);
    return true;
}

void FocusManager::noteTouch(const Point& location) {
    refresh();
    autoPicked_ = false;
    std::vector<Target> targets = collect();
    const Target* hit = nullptr;
    for (const Target& t : targets) {
        // The loop runs on after a hit: later targets are drawn over earlier ones, so the last hit
        // is the topmost. A touch that hits none leaves the focus where it is.
        if (t.onScreen && t.shown.containsPoint(location)) hit = &t;
    }
    if (hit) focusOn(hit->node, hit->box);
}

void FocusManager::reset() {
    scene_.reset();
    focused_.reset();
    scopes_.clear();
    hasLastBox_ = false;
    ringShown_ = false;
    autoPicked_ = false;
}

}  // namespace stage
