#pragma once
// Draws the running scene, or a transition between two scenes, into a canvas of the
// window's frame size with cairo and pango.
//
// The design area is mapped onto the frame by the view's resolution policy (stretched,
// or scaled uniformly with borders in the clear colour). Each node is drawn after its
// children of negative z-order and before the others; invisible nodes are skipped with
// their subtrees. Sprites, scale-9 sprites, colour layers and labels draw themselves;
// every other node draws only its children. Scroll views with clipping on, and nodes that
// are ClipSources, limit their subtree to their rectangle in window space. Once the focus
// ring shows (FocusManager), it is drawn over the running scene's focused target.
//
// Creating a renderer installs the label measurer (installTextMeasurer), so labels made
// afterwards have their real size. Main thread only.

#include <cstddef>
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/render/Canvas.h"

namespace stage {

class GLView;
class LabelPainter;
class Node;
class ScaledPictureCache;

class Renderer {
public:
    struct Stats {
        unsigned frames = 0;             // frames drawn
        unsigned nodesDrawn = 0;         // nodes that drew something in the last frame
        unsigned texturesConverted = 0;  // textures turned into drawing surfaces
        unsigned labelLayouts = 0;       // label layouts made by this renderer's painter
        std::size_t scaledPictureBytes = 0;  // shrunk picture copies kept now
        unsigned scaledPicturesMade = 0;     // shrunk picture copies made so far
        std::size_t labelPictureBytes = 0;   // pictures of drawn labels kept now
        unsigned labelPicturesMade = 0;      // pictures of drawn labels made so far
        unsigned clearsSkipped = 0;          // frames whose backdrop covered the whole canvas
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Makes labels measure their text with the renderer's fonts from now on. Hosts that
    // need real label sizes before they draw anything call this first.
    static void installTextMeasurer();

    // The director's running scene (with its transition) at the frame size of the
    // director's view. False when there is no scene or the frame is empty; the canvas is
    // then left as it was.
    bool renderRunningScene(Canvas& canvas);
    // `scene` as the screen shows it through `view`: resized to the frame, cleared,
    // drawn. A transition scene draws its two scenes at its current progress.
    bool render(Node* scene, const GLView& view, Canvas& canvas);
    // renderRunningScene into a canvas of its own, written as a PNG file.
    bool saveRunningSceneToPNG(const std::string& path);

    // The colour of the borders and of whatever the scene leaves uncovered; opaque black
    // by default.
    void setClearColor(const Color4B& color) { clearColor_ = color; }
    const Color4B& getClearColor() const { return clearColor_; }

    Stats getStats() const;
    // Bytes of shrunk picture copies this renderer may keep (4 MB by default).
    void setScaledPictureBudget(std::size_t bytes);
    // Bytes of label pictures this renderer may keep (4 MB by default).
    void setLabelPictureBudget(std::size_t bytes);

private:
    class Frame;

    // Shared with the label measurer this renderer installed.
    std::shared_ptr<LabelPainter> labels_;
    std::unique_ptr<ScaledPictureCache> scaled_;
    Color4B clearColor_{0, 0, 0, 255};
    Stats stats_;
    Canvas own_;
};

}  // namespace stage
