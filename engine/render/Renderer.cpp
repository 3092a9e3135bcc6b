#include "engine/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/director/TransitionScene.h"
#include "engine/input/FocusManager.h"
#include "engine/io/TextureCache.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/ClipSource.h"
#include "engine/render/FocusRing.h"
#include "engine/render/LabelPainter.h"
#include "engine/render/ScaledPictureCache.h"
#include "engine/render/TextureSurface.h"

namespace stage {

namespace {

// Cairo takes xx, yx, xy, yy in that order, so b goes to yx and c to xy; mapRect unpacks them the
// same way. Swapping them would turn rotated nodes the wrong way.
cairo_matrix_t toCairo(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// The bounding box of `local` mapped through `m`.
Rect mapRect(const cairo_matrix_t& m, const Rect& local) {
    AffineTransform t{float(m.xx), float(m.yx), float(m.xy), float(m.yy), float(m.x0), float(m.y0)};
    return t.apply(local);
}

// A rectangle moved to the nearest pixel edges, as a scissor box is.
Rect snapped(const Rect& r) {
    // Rounding the edges rather than the size lets neighbours that share an edge still meet: 10.4
    // to 20.6 becomes 10 to 21, and a rectangle starting at 20.6 starts at 21 too. The max keeps
    // an inverted rectangle at zero size.
    float x0 = std::round(r.getMinX()), y0 = std::round(r.getMinY());
    float x1 = std::round(r.getMaxX()), y1 = std::round(r.getMaxY());
    return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

bool isEmpty(const Rect& r) { return r.size.width <= 0 || r.size.height <= 0; }

bool isIntegral(const Rect& r) {
    return r.origin.x == std::floor(r.origin.x) && r.origin.y == std::floor(r.origin.y) &&
           r.size.width == std::floor(r.size.width) && r.size.height == std::floor(r.size.height);
}

// The part of a surface that a picture samples: a view of `region` when it is a whole
// number of pixels inside the surface (so filtering never reaches its neighbours in an
// atlas), else the whole surface. Owns one reference.
class SourceView {
public:
    SourceView(cairo_surface_t* surface, const Rect& region) {
        const Rect whole(0, 0, float(cairo_image_surface_get_width(surface)),
                         float(cairo_image_surface_get_height(surface)));
        if (region != whole && isIntegral(region) && region.getMinX() >= 0 && region.getMinY() >= 0 &&
            region.getMaxX() <= whole.getMaxX() && region.getMaxY() <= whole.getMaxY()) {
            // Pixel (0, 0) of the view is the region's corner, so origin_ has to carry that corner
            // for callers to convert texture coordinates.
            surface_ = cairo_surface_create_for_rectangle(surface, region.origin.x, region.origin.y,
                                                          region.size.width, region.size.height);
            origin_ = region.origin;
        } else {
            // The extra reference makes the destructor right for both branches: it drops either
            // the new view or this reference, and not the one the texture holds.
            surface_ = cairo_surface_reference(surface);
        }
    }
    ~SourceView() { cairo_surface_destroy(surface_); }
    SourceView(const SourceView&) = delete;
    SourceView& operator=(const SourceView&) = delete;

    cairo_surface_t* surface() const { return surface_; }
    // Texture coordinates of the view's top-left pixel.
    const Point& origin() const { return origin_; }

private:
    cairo_surface_t* surface_ = nullptr;
    Point origin_;
};

// What the first drawing of a scene says about the clear under it.
enum class FirstDrawing { None, CoversAll, Other };

// Whether the first thing `node` draws (in drawing order) is an opaque picture or colour
// that covers all of `area`, so that the clear under it would be painted over anyway.
FirstDrawing firstDrawing(Node* node, const AffineTransform& parentToCanvas, const Rect& area, unsigned* converted) {
    // None lets the search go on to the next node, while the other two answers end it. Other is
    // the answer in every doubtful case, since it costs no more than a clear.
    if (!node->isVisible()) return FirstDrawing::None;
    // A transition mixes two scenes and a clip may leave part of the area bare, so neither is
    // looked into.
    if (dynamic_cast<TransitionScene*>(node) || dynamic_cast<ClipSource*>(node)) return FirstDrawing::Other;
    if (auto* scroll = dynamic_cast<ScrollView*>(node); scroll && scroll->isClippingToBounds())
        return FirstDrawing::Other;
    const AffineTransform toCanvas = parentToCanvas.concat(node->getNodeToParentTransform());
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // The split relies on children being sorted by z-order, as the first non-negative one ends the
    // loop. drawTree walks the same way; if the two orders differed, a clear that is needed could
    // be skipped.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        const FirstDrawing first = firstDrawing(children[i], toCanvas, area, converted);
        if (first != FirstDrawing::None) return first;
    }
    auto* sprite = dynamic_cast<Sprite*>(node);
    auto* layer = dynamic_cast<ColorLayer*>(node);
    if (sprite || layer) {
        const Size& size = node->getContentSize();
        if (node->getDisplayedOpacity() == 0 || size.width <= 0 || size.height <= 0) return FirstDrawing::Other;
        // The lookup gets the conversion counter, so a texture converted during this check shows
        // up in the stats too.
        TextureSurface* texture = sprite ? TextureSurface::of(sprite->getTexture(), converted) : nullptr;
        const bool opaque = node->getDisplayedOpacity() == 255 && (layer || (texture && texture->isOpaque()));
        // The bounding box is the shape itself only for a node that is not turned. A square turned
        // by 45 degrees can have a box that covers the area while the area's corners stay bare.
        const bool straight = toCanvas.b == 0 && toCanvas.c == 0;
        const Rect box = toCanvas.apply(Rect(0, 0, size.width, size.height));
        const bool covers = box.getMinX() <= area.getMinX() && box.getMinY() <= area.getMinY() &&
                            box.getMaxX() >= area.getMaxX() && box.getMaxY() >= area.getMaxY();
        return opaque && straight && covers ? FirstDrawing::CoversAll : FirstDrawing::Other;
    }
    if (dynamic_cast<Label*>(node) || dynamic_cast<Scale9Sprite*>(node)) return FirstDrawing::Other;
    // A node of any other type draws nothing itself, so its remaining children may still hold the
    // first drawing.
    for (; i < children.size(); ++i) {
        const FirstDrawing first = firstDrawing(children[i], toCanvas, area, converted);
        if (first != FirstDrawing::None) return first;
    }
    return FirstDrawing::None;
}

// Whether `node` itself paints every pixel of `area` with an opaque picture or colour.
bool coversOpaquely(Node* node, const AffineTransform& toCanvas, const Rect& area, unsigned* converted) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    auto* layer = dynamic_cast<ColorLayer*>(node);
    if ((!sprite && !layer) || node->getDisplayedOpacity() != 255) return false;
    const Size& size = node->getContentSize();
    if (size.width <= 0 || size.height <= 0 || toCanvas.b != 0 || toCanvas.c != 0) return false;
    if (sprite) {
        TextureSurface* texture = TextureSurface::of(sprite->getTexture(), converted);
        if (!texture || !texture->isOpaque()) return false;
    }
    const Rect box = toCanvas.apply(Rect(0, 0, size.width, size.height));
    return box.getMinX() <= area.getMinX() && box.getMinY() <= area.getMinY() && box.getMaxX() >= area.getMaxX() &&
           box.getMaxY() >= area.getMaxY();
}

// The last node, in drawing order, that paints all of `area` opaquely outside any clip:
// whatever is drawn before it would be painted over. Null when there is none.
Node* lastCover(Node* node, const AffineTransform& parentToCanvas, const Rect& area, unsigned* converted) {
    if (!node->isVisible()) return nullptr;
    if (dynamic_cast<TransitionScene*>(node) || dynamic_cast<ClipSource*>(node)) return nullptr;
    if (auto* scroll = dynamic_cast<ScrollView*>(node); scroll && scroll->isClippingToBounds()) return nullptr;
    const AffineTransform toCanvas = parentToCanvas.concat(node->getNodeToParentTransform());
    const auto& children = node->getChildren();
    Node* last = nullptr;
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        if (Node* cover = lastCover(children[i], toCanvas, area, converted)) last = cover;
    if (coversOpaquely(node, toCanvas, area, converted)) last = node;
    for (; i < children.size(); ++i)
        if (Node* cover = lastCover(children[i], toCanvas, area, converted)) last = cover;
    return last;
}

}  // namespace

// -- One frame ------------------------------------------------------------------------------

class Renderer::Frame {
public:
    Frame(cairo_t* cr, const AffineTransform& device, const Rect& clip, LabelPainter& labels,
          ScaledPictureCache& scaled, Stats& stats)
        : cr_(cr), device_(device), clip_(clip), labels_(labels), scaled_(scaled), stats_(stats) {}

    void drawScene(Node* scene) {
        if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
            drawTransition(transition);
        } else {
            drawTree(scene, AffineTransform::identity());
        }
    }
    // Nothing is drawn before `cover` (found by lastCover for this frame's area).
    void skipUntil(Node* cover) { cover_ = cover; }

private:
    void drawTransition(TransitionScene* t) {
        const double p = std::clamp(double(t->getProgress()), 0.0, 1.0);
        Scene* out = t->getOutScene();
        Scene* in = t->getInScene();
        switch (t->getKind()) {
            case TransitionScene::Kind::CrossFade:
                // The outgoing scene stays at full strength and the incoming one is laid over it
                // with alpha p: at 0.25 an opaque incoming scene gives a quarter of the colour. At
                // 1 neither the outgoing scene nor a group is needed.
                if (out && p < 1) drawScene(out);
                if (in && p >= 1) {
                    drawScene(in);
                } else if (in && p > 0) {
                    // The group gathers the incoming scene into one picture before it is faded.
                    // Fading its nodes one by one would let the lower ones show through the upper
                    // ones.
                    cairo_push_group(cr_);
                    drawScene(in);
                    cairo_pop_group_to_source(cr_);
                    cairo_identity_matrix(cr_);
                    cairo_paint_with_alpha(cr_, p);
                }
                break;
            case TransitionScene::Kind::Fade: {
                // Out to the colour over the first half, in from it over the second.
                const bool first = p < 0.5;
                Scene* shown = first ? out : in;
                if (shown) drawScene(shown);
                // At p 0.25 the outgoing scene lies under the colour at half strength. At 0.5 the
                // colour is opaque, which hides the switch of scenes, and at 0.75 the incoming
                // scene is under half strength again.
                paintOverlay(t->getFadeColor(), first ? p * 2 : (1 - p) * 2);
                break;
            }
        }
        // Whatever the transition holds of its own goes on top.
        for (Node* child : t->getChildren()) drawTree(child, AffineTransform::identity());
    }

    void drawTree(Node* node, const AffineTransform& parentWorld) {
        if (!node->isVisible()) return;
        const AffineTransform world = parentWorld.concat(node->getNodeToParentTransform());

        const Rect savedClip = clip_;
        Rect clipWorld;
        const bool clips = clipRectOf(node, clipWorld);
        if (clips) {
            Rect box = snapped(device_.apply(clipWorld)).intersection(clip_);
            if (isEmpty(box)) return;
            clip_ = box;
            cairo_save(cr_);
            cairo_identity_matrix(cr_);
            cairo_rectangle(cr_, box.origin.x, box.origin.y, box.size.width, box.size.height);
            cairo_clip(cr_);
        }

        const auto& children = node->getChildren();
        std::size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) drawTree(children[i], world);
        if (node == cover_) cover_ = nullptr;
        if (!cover_) drawSelf(node, world);
        for (; i < children.size(); ++i) drawTree(children[i], world);

        if (clips) {
            cairo_restore(cr_);
            clip_ = savedClip;
        }
    }

    static bool clipRectOf(Node* node, Rect& world) {
        // A ClipSource has the last word: when it answers false, the node is not tried as a scroll
        // view. The rectangle counts only when the result is true.
        if (auto* source = dynamic_cast<ClipSource*>(node)) return source->getClipRect(world);
        if (auto* scroll = dynamic_cast<ScrollView*>(node)) {
            if (!scroll->isClippingToBounds()) return false;
            world = scroll->getViewRect();
            return true;
        }
        return false;
    }

    void drawSelf(Node* node, const AffineTransform& world) {
        if (auto* label = dynamic_cast<Label*>(node)) {
            drawLabel(label, world);
        } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
            drawSprite(sprite, world);
        } else if (auto* nine = dynamic_cast<Scale9Sprite*>(node)) {
            drawScale9(nine, world);
        } else if (auto* layer = dynamic_cast<ColorLayer*>(node)) {
            drawColorLayer(layer, world);
        }
    }

    // Node space to canvas pixels; false when the node is squashed flat (nothing to see).
    bool place(const AffineTransform& world, cairo_matrix_t& m) const {
        m = toCairo(device_.concat(world));
        // The determinant is zero for a node scaled to nothing along one axis. Cairo cannot invert
        // such a matrix and puts the context in a lasting error state, so a single flat node would
        // stop all later drawing of the frame.
        const double det = m.xx * m.yy - m.xy * m.yx;
        return std::isfinite(det) && std::fabs(det) > 1e-12;
    }

    bool onCanvas(const cairo_matrix_t& m, const Rect& local) const {
        // The box of a turned node is larger than the node, so this errs towards drawing. A box
        // that merely touches the clip's edge counts as outside.
        Rect box = mapRect(m, local);
        return box.getMaxX() > clip_.getMinX() && box.getMinX() < clip_.getMaxX() && box.getMaxY() > clip_.getMinY() &&
               box.getMinY() < clip_.getMaxY();
    }

    void drawColorLayer(ColorLayer* layer, const AffineTransform& world) {
        const std::uint8_t opacity = layer->getDisplayedOpacity();
        const Size& size = layer->getContentSize();
        cairo_matrix_t m;
        // place fills m, so the test against the clip can run only after this line has let the
        // node through.
        if (opacity == 0 || size.width <= 0 || size.height <= 0 || !place(world, m)) return;
        if (!onCanvas(m, Rect(0, 0, size.width, size.height))) return;
        const Color3B c = layer->getDisplayedColor();
        // Cairo transforms path points as they are added, so the matrix must be set before the
        // rectangle.
        cairo_set_matrix(cr_, &m);
        cairo_rectangle(cr_, 0, 0, size.width, size.height);
        cairo_set_source_rgba(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0, opacity / 255.0);
        cairo_fill(cr_);
        ++stats_.nodesDrawn;
    }

    void drawSprite(Sprite* sprite, const AffineTransform& world) {
        const std::uint8_t opacity = sprite->getDisplayedOpacity();
        const Size& size = sprite->getContentSize();
        cairo_matrix_t m;
        if (opacity == 0 || size.width <= 0 || size.height <= 0 || !place(world, m)) return;
        const Rect dest(0, 0, size.width, size.height);
        if (!onCanvas(m, dest)) return;
        std::shared_ptr<TextureSurface> texture =
            TextureSurface::sharedOf(sprite->getTexture(), &stats_.texturesConverted);
        if (!texture) return;
        const Rect& rect = sprite->getTextureRect();
        const Color3B tint = sprite->getDisplayedColor();
        SourceView source(texture->tinted(tint), rect);
        drawPicture(Picture{texture, tint, source, sprite}, rect, dest, m, opacity / 255.0, sprite->isFlipX(),
                    sprite->isFlipY());
        ++stats_.nodesDrawn;
    }

    void drawScale9(Scale9Sprite* nine, const AffineTransform& world) {
        const std::uint8_t opacity = nine->getDisplayedOpacity();
        const Size& size = nine->getContentSize();
        cairo_matrix_t m;
        if (opacity == 0 || size.width <= 0 || size.height <= 0 || !place(world, m)) return;
        if (!onCanvas(m, Rect(0, 0, size.width, size.height))) return;
        std::shared_ptr<TextureSurface> texture =
            TextureSurface::sharedOf(nine->getTexture(), &stats_.texturesConverted);
        if (!texture) return;
        const Color3B tint = nine->getDisplayedColor();
        cairo_surface_t* surface = texture->tinted(tint);
        // Patches meet edge to edge: without antialiasing their shared edges cover each
        // pixel exactly once, where smoothing would leave faint seams. Turned pictures
        // keep smooth edges. Each patch samples only its own pixels, so a stretched
        // centre does not smear the colour of its borders into itself.
        const bool straight = m.xy == 0 && m.yx == 0;
        if (straight) cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
        for (const Scale9Sprite::Patch& patch : nine->getPatches()) {
            SourceView source(surface, patch.source);
            drawPicture(Picture{texture, tint, source, nine}, patch.source, patch.dest, m, opacity / 255.0, false, false);
        }
        if (straight) cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
        ++stats_.nodesDrawn;
    }

    // What a picture is drawn from: the texture's surface, the tint it is drawn in, and
    // the part of the tinted surface that is sampled.
    struct Picture {
        const std::shared_ptr<TextureSurface>& texture;
        Color3B tint;
        const SourceView& source;
        const Node* node;
    };

    // `src` of the texture (points, y down) into `dest` of the node (points, y up).
    void drawPicture(const Picture& picture, const Rect& src, const Rect& dest, const cairo_matrix_t& m, double alpha,
                     bool flipX, bool flipY) {
        if (src.size.width <= 0 || src.size.height <= 0 || dest.size.width <= 0 || dest.size.height <= 0) return;
        cairo_matrix_t full = pictureMatrix(src.size, dest, m, flipX, flipY);
        landOnWholePixels(full);
        // Bilinear sampling is several times cheaper than cairo's resampling filter and
        // as good until a picture shrinks below half its size. A picture drawn that small
        // and straight is resampled once as it lands on the canvas and kept; each later
        // frame copies it.
        const double shrink = std::min(std::hypot(full.xx, full.yx), std::hypot(full.xy, full.yy));
        if (shrink < 0.5) {
            int x = 0, y = 0;
            const ScaledPictureCache::Request request{picture.texture, picture.tint, picture.source.surface(),
                                                      picture.source.origin(), src, full};
            if (cairo_surface_t* copy = scaled_.get(request, x, y)) {
                cairo_identity_matrix(cr_);
                cairo_set_source_surface(cr_, copy, x, y);
                if (alpha >= 1) cairo_paint(cr_);
                else cairo_paint_with_alpha(cr_, alpha);
                return;
            }
            // A whole picture that moves or shrinks from frame to frame is sampled from a
            // copy halved often enough, with the cheap filter, instead of being resampled
            // with the good one every frame. Its first frame is drawn directly.
            if (scaled_.moved(picture.node, request) && drawReduced(picture, src, full, shrink, alpha)) return;
        }
        cairo_set_matrix(cr_, &full);
        const double sx = src.origin.x - picture.source.origin().x, sy = src.origin.y - picture.source.origin().y;
        cairo_set_source_surface(cr_, picture.source.surface(), -sx, -sy);
        cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(cr_), shrink < 0.5 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
        cairo_rectangle(cr_, 0, 0, src.size.width, src.size.height);
        if (alpha >= 1) {
            // An opaque picture replaces what is under it: no blending to do.
            if (picture.texture->isOpaque()) cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
            cairo_fill(cr_);
            cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
        } else {
            cairo_save(cr_);
            cairo_clip(cr_);
            cairo_paint_with_alpha(cr_, alpha);
            cairo_restore(cr_);
        }
    }

    // Draws `src`, the whole of the picture's surface, from its halved copy; false when
    // it is a part of a larger surface (an atlas) or no copy can be made.
    bool drawReduced(const Picture& picture, const Rect& src, const cairo_matrix_t& full, double shrink, double alpha) {
        cairo_surface_t* whole = picture.source.surface();
        const int w = cairo_image_surface_get_width(whole), h = cairo_image_surface_get_height(whole);
        if (src != Rect(0, 0, float(w), float(h)) || picture.source.origin() != Point()) return false;
        int level = 0;
        while (shrink * double(1 << level) < 0.5 && level < 8) ++level;
        cairo_surface_t* reduced = picture.texture->reduced(picture.tint, level);
        if (!reduced) return false;
        const int rw = cairo_image_surface_get_width(reduced), rh = cairo_image_surface_get_height(reduced);
        cairo_matrix_t m = full;
        cairo_matrix_scale(&m, double(w) / rw, double(h) / rh);
        cairo_set_matrix(cr_, &m);
        cairo_set_source_surface(cr_, reduced, 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BILINEAR);
        cairo_rectangle(cr_, 0, 0, rw, rh);
        if (alpha >= 1) {
            cairo_fill(cr_);
        } else {
            cairo_save(cr_);
            cairo_clip(cr_);
            cairo_paint_with_alpha(cr_, alpha);
            cairo_restore(cr_);
        }
        return true;
    }

    // A picture drawn at its own size, straight, moves to the nearest whole pixel: between
    // pixels it would be sampled (blurred, and several times dearer) for a shift no one
    // can see.
    static void landOnWholePixels(cairo_matrix_t& m) {
        constexpr double kSlack = 1e-4;
        if (m.xy != 0 || m.yx != 0 || std::fabs(std::fabs(m.xx) - 1) > kSlack || std::fabs(std::fabs(m.yy) - 1) > kSlack)
            return;
        m.xx = m.xx < 0 ? -1 : 1;
        m.yy = m.yy < 0 ? -1 : 1;
        m.x0 = std::round(m.x0);
        m.y0 = std::round(m.y0);
    }

    // Pixels of a picture of `size` (relative to its corner, y down) to the canvas, for
    // `dest` of the node placed by `m`.
    static cairo_matrix_t pictureMatrix(const Size& size, const Rect& dest, const cairo_matrix_t& m, bool flipX,
                                        bool flipY) {
        const double fx = dest.size.width / size.width, fy = dest.size.height / size.height;
        cairo_matrix_t picture;
        // For 100 by 50 pixels into a dest of 200 by 100 at (0, 0) this scales by (2, -2) from (0,
        // 100): row 0 lands on the top edge at y 100 and row 50 at y 0. flipX starts from x 200
        // with scale -2, and flipY from y 0 with scale 2.
        cairo_matrix_init(&picture, flipX ? -fx : fx, 0, 0, flipY ? fy : -fy, flipX ? dest.getMaxX() : dest.getMinX(),
                          flipY ? dest.getMinY() : dest.getMaxY());
        cairo_matrix_t full;
        // Cairo applies the first operand first: pixels go to node space, then to the canvas.
        cairo_matrix_multiply(&full, &picture, &m);
        return full;
    }

    void drawLabel(Label* label, const AffineTransform& world) {
        const std::uint8_t opacity = label->getDisplayedOpacity();
        cairo_matrix_t m;
        if (opacity == 0 || label->getString().empty() || !place(world, m)) return;
        // Stroke and shadow can reach past the label's box, so the ink is tested. With the box
        // alone, a label just off the edge would lose a shadow that is still in view.
        if (!onCanvas(m, labels_.inkBounds(*label))) return;
        labels_.draw(cr_, *label, m, label->getDisplayedColor(), opacity);
        ++stats_.nodesDrawn;
    }

    void paintOverlay(const Color3B& color, double alpha) {
        if (alpha <= 0) return;
        cairo_identity_matrix(cr_);
        cairo_set_source_rgba(cr_, color.r / 255.0, color.g / 255.0, color.b / 255.0, std::min(1.0, alpha));
        // Painting fills the current clip, which lies within the view's area, so the borders keep
        // the clear colour during a fade.
        cairo_paint(cr_);
    }

    cairo_t* cr_;
    Node* cover_ = nullptr;
    const AffineTransform device_;
    // Follows the clip set on cr_, so that onCanvas can reject nodes without asking cairo. Both
    // must change together.
    Rect clip_;  // canvas pixels, y down
    LabelPainter& labels_;
    ScaledPictureCache& scaled_;
    Stats& stats_;
};

// -- Renderer -------------------------------------------------------------------------------

namespace {

void installMeasurerWith(std::shared_ptr<LabelPainter> painter) {
    // The capture is by value, so the painter lives as long as this measurer is held, even when
    // the renderer that made it is gone.
    Label::setTextMeasurer([painter](const Label& label) { return painter->measure(label); });
}

}  // namespace

Renderer::Renderer() : labels_(std::make_shared<LabelPainter>()), scaled_(std::make_unique<ScaledPictureCache>()) {
    installMeasurerWith(labels_);
}

// Defined here because the header only declares ScaledPictureCache, and unique_ptr needs the full
// type to delete it.
Renderer::~Renderer() = default;

// This painter belongs to no renderer, so the layouts it makes are not counted by getStats.
void Renderer::installTextMeasurer() { installMeasurerWith(std::make_shared<LabelPainter>()); }

Renderer::Stats Renderer::getStats() const {
    // The painter and the cache keep their own counters, which are read into this copy on request;
    // the same fields in stats_ itself are not updated.
    Stats stats = stats_;
    stats.labelLayouts = labels_->getLayoutsBuilt();
    stats.scaledPictureBytes = scaled_->getBytes();
    stats.scaledPicturesMade = scaled_->getCopiesMade();
    stats.labelPictureBytes = labels_->getPictureBytes();
    stats.labelPicturesMade = labels_->getPicturesMade();
    return stats;
}

void Renderer::setScaledPictureBudget(std::size_t bytes) { scaled_->setBudget(bytes); }

void Renderer::setLabelPictureBudget(std::size_t bytes) { labels_->setPictureBudget(bytes); }

bool Renderer::renderRunningScene(Canvas& canvas) {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    GLView* view = director->getOpenGLView();
    if (!view) view = GLView::getInstance();
    return scene && render(scene, *view, canvas);
}

bool Renderer::render(Node* scene, const GLView& view, Canvas& canvas) {
    if (!scene) return false;
    // Pictures nobody shows any more give their memory back before this frame takes any.
    TextureCache::getInstance().releaseHiddenPictures();
    const Size frame = view.getFrameSize();
    const int width = int(std::lround(frame.width)), height = int(std::lround(frame.height));
    if (!canvas.resize(width, height)) return false;

    // Design points (y up) to frame pixels (y down) through the view's policy.
    const Rect viewport = view.getViewPortRect();
    AffineTransform device{view.getScaleX(), 0, 0, -view.getScaleY(), viewport.origin.x,
                           float(height) - viewport.origin.y};
    const Rect whole(0, 0, float(width), float(height));
    Rect area = snapped(Rect(viewport.origin.x, float(height) - viewport.getMaxY(), viewport.size.width,
                             viewport.size.height))
                    .intersection(whole);
    // A full-frame picture paints every pixel: clearing first, or drawing anything that
    // comes before it, would be wasted.
    Node* cover = area == whole ? lastCover(scene, device, area, &stats_.texturesConverted) : nullptr;
    const bool covered =
        cover || (area == whole && firstDrawing(scene, device, area, &stats_.texturesConverted) == FirstDrawing::CoversAll);
    if (!covered) canvas.clear(clearColor_);
    stats_.clearsSkipped += covered ? 1 : 0;

    cairo_t* cr = cairo_create(canvas.getSurface());
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        return false;
    }
    stats_.nodesDrawn = 0;
    if (!isEmpty(area)) {
        cairo_rectangle(cr, area.origin.x, area.origin.y, area.size.width, area.size.height);
        cairo_clip(cr);
        Frame frame(cr, device, area, *labels_, *scaled_, stats_);
        frame.skipUntil(cover);
        frame.drawScene(scene);
        // The focus ring belongs to the running scene alone, over everything in it.
        Director* director = Director::getInstance();
        Rect ring;
        if (scene == director->getRunningScene() && director->getFocusManager()->getRingBox(ring))
            FocusRing::draw(cr, device, ring);
    }
    cairo_destroy(cr);
    cairo_surface_flush(canvas.getSurface());
    ++stats_.frames;
    return true;
}

bool Renderer::saveRunningSceneToPNG(const std::string& path) {
    const bool saved = renderRunningScene(own_) && own_.saveToPNG(path);
    // No canvas is kept between screenshots.
    own_ = Canvas();
    return saved;
}

}  // namespace stage
