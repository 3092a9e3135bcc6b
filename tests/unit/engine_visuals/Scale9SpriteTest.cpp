/*
 * Checks how a nine-patch sprite divides its picture and lays the parts out at a given size. Small
 * pictures are written to a scratch folder for each test, then sprites are made from files, frames
 * or batch nodes and asked for their insets, sizes and patches. A source rectangle limits the
 * picture first, cap insets then mark its stretchable middle, and the content size finally decides
 * where the patches go. The last test covers the batch node itself: which children it accepts and
 * how it grows.
 */
#include "engine/nodes/Scale9Sprite.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "unit/engine_visuals/VisualsFixture.h"

using namespace stage;
using visualstest::VisualsTest;

namespace {

// Distances from the edges of the picture to its stretchable middle, in the order in which the
// case tables list them.
struct Borders {
    float left, top, right, bottom;
};

Borders bordersOf(const Scale9Sprite* s) {
    return {s->getInsetLeft(), s->getInsetTop(), s->getInsetRight(), s->getInsetBottom()};
}

// Makes rectangles readable in failure messages.
std::string show(const Rect& r) {
    return "(" + std::to_string(r.origin.x) + ", " + std::to_string(r.origin.y) + ", " + std::to_string(r.size.width) +
           ", " + std::to_string(r.size.height) + ")";
}

}  // namespace

class Scale9SpriteTest : public VisualsTest {
protected:
    // The base set-up comes first, since it puts the scratch folder on the search path. Width and
    // height differ in both pictures, so swapped axes show up. The panel divides evenly into
    // thirds of 10 and 20, the other picture does not.
    void SetUp() override {
        VisualsTest::SetUp();
        picture("panel.png", 30, 60);
        picture("other.png", 8, 4);
    }
};

// Right and bottom borders are what the insets leave over: for Rect(2, 3, 20, 50) in 30 x 60 they
// are 30 - 2 - 20 = 8 and 60 - 3 - 50 = 7. A negative start moves to 0 but the size is kept, so
// (-5, -5, 10, 10) becomes (0, 0, 10, 10) and not a 5 x 5 overlap.
TEST_F(Scale9SpriteTest, CapInsetsDefaultToTheMiddleThirdAndAreClippedToThePicture) {
    struct Case {
        const char* name;
        Rect given;
        Rect effective;
        Borders borders;
    };
    const Case cases[] = {
        {"none given", Rect(), Rect(10, 20, 10, 20), {10, 20, 10, 20}},
        {"inside", Rect(2, 3, 20, 50), Rect(2, 3, 20, 50), {2, 3, 8, 7}},
        {"one-point border", Rect(1, 1, 28, 58), Rect(1, 1, 28, 58), {1, 1, 1, 1}},
        {"running past the right and bottom", Rect(25, 50, 20, 20), Rect(25, 50, 5, 10), {25, 50, 0, 0}},
        {"starting before the picture", Rect(-5, -5, 10, 10), Rect(0, 0, 10, 10), {0, 0, 20, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty second argument stands for the whole picture; the insets are the third.
        Scale9Sprite* s = Scale9Sprite::create("panel.png", Rect(), c.given);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getCapInsets(), c.effective) << show(s->getCapInsets());
        Borders b = bordersOf(s);
        EXPECT_FLOAT_EQ(b.left, c.borders.left);
        EXPECT_FLOAT_EQ(b.top, c.borders.top);
        EXPECT_FLOAT_EQ(b.right, c.borders.right);
        EXPECT_FLOAT_EQ(b.bottom, c.borders.bottom);
        EXPECT_EQ(s->getOriginalSize(), Size(30, 60));
        // Until a size is set, the node is as large as its picture.
        EXPECT_EQ(s->getContentSize(), Size(30, 60));
    }
}

TEST_F(Scale9SpriteTest, SetCapInsetsReplacesThemAndAnEmptyRectRestoresTheDefault) {
    Scale9Sprite* s = Scale9Sprite::create("panel.png");
    ASSERT_NE(s, nullptr);
    s->setCapInsets(Rect(4, 5, 6, 7));
    EXPECT_EQ(s->getCapInsets(), Rect(4, 5, 6, 7));
    s->setCapInsets(Rect());
    EXPECT_EQ(s->getCapInsets(), Rect(10, 20, 10, 20));
}

TEST_F(Scale9SpriteTest, StretchingKeepsTheCornersAndStretchesEdgesAndCentre) {
    // Picture 30 x 60 with borders left 2, top 3, right 8, bottom 7, shown at 100 x 200.
    Scale9Sprite* s = Scale9Sprite::create("panel.png", Rect(), Rect(2, 3, 20, 50));
    ASSERT_NE(s, nullptr);
    s->setContentSize(Size(100, 200));
    std::vector<Scale9Sprite::Patch> patches = s->getPatches();
    // Must hold before the loop below indexes nine patches.
    ASSERT_EQ(patches.size(), 9u);
    // Rows run top to bottom in the texture (y down) and in the node from its top edge.
    const Rect source[9] = {Rect(0, 0, 2, 3),   Rect(2, 0, 20, 3),   Rect(22, 0, 8, 3),
                            Rect(0, 3, 2, 50),  Rect(2, 3, 20, 50),  Rect(22, 3, 8, 50),
                            Rect(0, 53, 2, 7),  Rect(2, 53, 20, 7),  Rect(22, 53, 8, 7)};
    // The middle takes what the borders leave: 100 - 2 - 8 = 90 across and 200 - 3 - 7 = 190 down.
    // The node's y runs upward, so the top row starts at 200 - 3 = 197 while its source starts at
    // 0.
    const Rect dest[9] = {Rect(0, 197, 2, 3),  Rect(2, 197, 90, 3),  Rect(92, 197, 8, 3),
                          Rect(0, 7, 2, 190),  Rect(2, 7, 90, 190),  Rect(92, 7, 8, 190),
                          Rect(0, 0, 2, 7),    Rect(2, 0, 90, 7),    Rect(92, 0, 8, 7)};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(patches[i].source, source[i]) << show(patches[i].source);
        EXPECT_EQ(patches[i].dest, dest[i]) << show(patches[i].dest);
    }
}

// Rows or columns that shrink to nothing are left out instead of being returned empty. At 400 x 10
// the borders 3 + 7 use up the height, which leaves two rows of three.
TEST_F(Scale9SpriteTest, PatchesCoverTheNodeAtEverySize) {
    struct Case {
        Size size;
        std::size_t patches;
        float centreWidth;  // of the middle column, when there is one
    };
    // Borders 2 + 8 across, 3 + 7 down.
    const Case cases[] = {
        {Size(30, 60), 9, 20},   // unstretched: every patch at its own size
        {Size(400, 10), 6, 390}, // no room for the middle row
        {Size(5, 60), 6, 0},     // narrower than the borders: they shrink, no middle column
        {Size(0, 0), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width) + " x " + std::to_string(c.size.height));
        // A new sprite for each size, so no case depends on an earlier one.
        Scale9Sprite* s = Scale9Sprite::create("panel.png", Rect(), Rect(2, 3, 20, 50));
        ASSERT_NE(s, nullptr);
        s->setContentSize(c.size);
        auto patches = s->getPatches();
        EXPECT_EQ(patches.size(), c.patches);
        // A gap would lower the sum of the areas and an overlap would raise it; the bounds checks
        // catch patches that stick out of the node. The small tolerances allow for float rounding.
        float area = 0;
        for (const auto& p : patches) {
            area += p.dest.size.width * p.dest.size.height;
            EXPECT_GE(p.dest.getMinX(), 0);
            EXPECT_GE(p.dest.getMinY(), 0);
            EXPECT_LE(p.dest.getMaxX(), c.size.width + 1e-4f);
            EXPECT_LE(p.dest.getMaxY(), c.size.height + 1e-4f);
            // The left border is 2, so a patch whose source starts at x 2 belongs to the middle
            // column. A centre width of 0 in the table means there is nothing to check.
            if (p.source.origin.x == 2 && c.centreWidth > 0) {
                EXPECT_FLOAT_EQ(p.dest.size.width, c.centreWidth);
            }
        }
        EXPECT_NEAR(area, c.size.width * c.size.height, 1e-2);
    }
    // Too narrow: the borders shrink in proportion, 2:8 of 5 points.
    Scale9Sprite* s = Scale9Sprite::create("panel.png", Rect(), Rect(2, 3, 20, 50));
    s->setContentSize(Size(5, 60));
    auto patches = s->getPatches();
    ASSERT_FALSE(patches.empty());
    EXPECT_FLOAT_EQ(patches[0].dest.size.width, 1);
    // With the middle column gone, index 1 is the right border: 8 / 10 of 5 points is 4, and the
    // left one is 1.
    EXPECT_FLOAT_EQ(patches[1].dest.size.width, 4);
}

// Insets count from the corner of the source rectangle, while patch sources are in picture
// coordinates. The centre therefore starts at (3 + 1, 3 + 2) = (4, 5), and the last patch at (4 +
// 20, 5 + 50) with 26 - 1 - 20 = 5 by 56 - 2 - 50 = 4 left.
TEST_F(Scale9SpriteTest, SourceRectangleLimitsThePictureAndInsetsAreRelativeToIt) {
    // The layout's rule for ".9.png" pictures cuts a frame off the picture.
    Scale9Sprite* s = Scale9Sprite::create("panel.png", Rect(3, 3, 26, 56), Rect(1, 2, 20, 50));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getSourceRect(), Rect(3, 3, 26, 56));
    EXPECT_EQ(s->getOriginalSize(), Size(26, 56));
    EXPECT_EQ(s->getContentSize(), Size(26, 56));
    auto patches = s->getPatches();
    ASSERT_EQ(patches.size(), 9u);
    EXPECT_EQ(patches[0].source, Rect(3, 3, 1, 2));
    EXPECT_EQ(patches[4].source, Rect(4, 5, 20, 50));
    EXPECT_EQ(patches[8].source, Rect(24, 55, 5, 4));

    // A rectangle partly outside is cut to the picture: from (20, 50) only 10 x 10 of the 30 x 60
    // remain. One that starts beyond the right edge leaves nothing to show, so creation returns
    // null.
    Scale9Sprite* clipped = Scale9Sprite::create("panel.png", Rect(20, 50, 40, 40));
    ASSERT_NE(clipped, nullptr);
    EXPECT_EQ(clipped->getSourceRect(), Rect(20, 50, 10, 10));
    EXPECT_EQ(Scale9Sprite::create("panel.png", Rect(40, 0, 10, 10)), nullptr);
}

TEST_F(Scale9SpriteTest, PreferredSizeStretchesAndSurvivesANewPicture) {
    Scale9Sprite* s = Scale9Sprite::create("panel.png");
    ASSERT_NE(s, nullptr);
    s->setPreferredSize(Size(200, 80));
    EXPECT_EQ(s->getContentSize(), Size(200, 80));
    EXPECT_EQ(s->getPreferredSize(), Size(200, 80));
    EXPECT_EQ(s->getOriginalSize(), Size(30, 60));

    // A picture arriving later (as downloaded posters do) keeps the stretched size.
    ASSERT_TRUE(s->initWithFile("other.png"));
    EXPECT_EQ(s->getFileName(), "other.png");
    EXPECT_EQ(s->getOriginalSize(), Size(8, 4));
    EXPECT_EQ(s->getContentSize(), Size(200, 80));
    EXPECT_EQ(s->getCapInsets(), Rect(8.f / 3, 4.f / 3, 8.f / 3, 4.f / 3));

    // Without a preferred size a new picture brings its own size; a failed one changes nothing.
    Scale9Sprite* plain = Scale9Sprite::create("panel.png");
    // A content size set directly does not count as a preferred size, so the next picture replaces
    // it.
    plain->setContentSize(Size(50, 50));
    EXPECT_EQ(plain->getPreferredSize(), Size());
    ASSERT_TRUE(plain->initWithFile("other.png"));
    EXPECT_EQ(plain->getContentSize(), Size(8, 4));
    // The failed load must leave the picture loaded before it untouched, both name and size.
    EXPECT_FALSE(plain->initWithFile("missing.png"));
    EXPECT_EQ(plain->getFileName(), "other.png");
    EXPECT_EQ(plain->getOriginalSize(), Size(8, 4));
}

TEST_F(Scale9SpriteTest, EveryFormOfCreationShowsThePictureAndKeepsItsFileName) {
    // Registers the lower half of the panel under a name that is not a file, so finding it proves
    // that the frame cache was asked. The fixture's TearDown empties that cache again.
    SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::create("panel.png", Rect(0, 30, 30, 30)), "lower.png");
    struct Case {
        const char* name;
        // Creation is wrapped in a function so that it runs inside the loop, under the trace of
        // its own case.
        std::function<Scale9Sprite*()> make;
        Rect source;
        std::string fileName;
    };
    // A frame found by name reports that name as its file name, while a frame passed directly
    // reports its picture's. A name with no cached frame falls back to the picture file.
    const Case cases[] = {
        {"file", [] { return Scale9Sprite::create("panel.png"); }, Rect(0, 0, 30, 60), "panel.png"},
        {"sprite frame",
         [] { return Scale9Sprite::createWithSpriteFrame(SpriteFrame::create("panel.png", Rect(0, 0, 30, 30))); },
         Rect(0, 0, 30, 30), "panel.png"},
        {"cached frame name", [] { return Scale9Sprite::createWithSpriteFrameName("lower.png"); },
         Rect(0, 30, 30, 30), "lower.png"},
        {"picture file as frame name", [] { return Scale9Sprite::createWithSpriteFrameName("panel.png"); },
         Rect(0, 0, 30, 60), "panel.png"},
        {"batch, whole picture", [] { return Scale9Sprite::createWithBatchNode(SpriteBatchNode::create("panel.png")); },
         Rect(0, 0, 30, 60), "panel.png"},
        {"batch with a rectangle",
         [] { return Scale9Sprite::createWithBatchNode(SpriteBatchNode::create("panel.png"), Rect(3, 3, 26, 56)); },
         Rect(3, 3, 26, 56), "panel.png"},
    };
    // The texture cache hands out one texture per picture, so comparing pointers shows that no
    // form of creation loads its own copy.
    Texture2D* texture = TextureCache::getInstance().addImage("panel.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scale9Sprite* s = c.make();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getTexture(), texture);
        EXPECT_EQ(s->getSourceRect(), c.source);
        EXPECT_EQ(s->getContentSize(), c.source.size);
        EXPECT_EQ(s->getFileName(), c.fileName);
        EXPECT_EQ(s->getAnchorPoint(), Point(0.5f, 0.5f));
        // The sprite draws its patches itself and adds no child nodes for them.
        EXPECT_EQ(s->getChildrenCount(), 0u);
    }
    // A missing picture or a null source makes creation return null instead of an empty sprite.
    // Creating without arguments is the way to get an empty one, which has no texture and no
    // patches.
    EXPECT_EQ(Scale9Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("missing.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithBatchNode(nullptr), nullptr);

    Scale9Sprite* empty = Scale9Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_TRUE(empty->getPatches().empty());
}

TEST_F(Scale9SpriteTest, BatchNodeHoldsOnlySpritesOfItsTextureAndGrowsPastItsCapacity) {
    SpriteBatchNode* batch = SpriteBatchNode::create("panel.png");
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 29u);
    EXPECT_EQ(batch->getFileName(), "panel.png");
    EXPECT_EQ(batch->getTexture(), TextureCache::getInstance().addImage("panel.png"));

    // A sprite with another texture and a node that is no sprite are both turned away without
    // being added.
    batch->addChild(Sprite::create("other.png"));
    batch->addChild(Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 0u);

    SpriteBatchNode* small = SpriteBatchNode::create("panel.png", 2);
    // These sprites share the batch's own texture, so they are accepted. The index serves as both
    // z order and tag, which lets the check below find the fifth child, added well past the
    // capacity of 2.
    for (int i = 0; i < 5; ++i) small->addChild(Sprite::createWithTexture(small->getTexture()), i, i);
    EXPECT_EQ(small->getChildrenCount(), 5u);
    EXPECT_GE(small->getCapacity(), 5u);
    EXPECT_EQ(small->getChildByTag(4)->getLocalZOrder(), 4);

    EXPECT_EQ(SpriteBatchNode::create("missing.png"), nullptr);
    EXPECT_EQ(SpriteBatchNode::createWithTexture(nullptr), nullptr);
}
