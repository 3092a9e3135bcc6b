// The node kinds of layout files: one creation operation each, and the walk that builds
// a layout's tree.

#include "Classes/platform/CCWebView.h"
#include "Classes/toolkit/FBaseScene.h"
#include "Classes/toolkit/FColorText.h"
#include "Classes/toolkit/FLayoutEnums.h"
#include "Classes/toolkit/FMultiColumnTableView.h"
#include "Classes/toolkit/FScissorFrame.h"
#include "Classes/toolkit/FTinyCoverFlow.h"
#include "engine/base/Log.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/ControlSlider.h"
#include "engine/nodes/EditBox.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/nodes/TableView.h"

namespace {

// Cell templates of table-like nodes are built but kept out of sight.
const stage::Point kOutOfSight(1000000, 1000000);

// The data source of every table a layout builds, until its scene sets its own.
class EmptyTableSource : public stage::TableViewDataSource {
public:
    stage::Size cellSizeForTable(stage::TableView*) override { return stage::Size(); }
    stage::TableViewCell* tableCellAtIndex(stage::TableView*, int) override { return nullptr; }
    int numberOfCellsInTableView(stage::TableView*) override { return 0; }
};

// One stateless object serves every table. It is made on first use and lives until the program
// ends, so a table may keep the pointer for as long as it likes.
EmptyTableSource* placeholderTableSource() {
    static EmptyTableSource source;
    return &source;
}

// The same for multi-column tables; the column size stays the interface's default.
class EmptyMultiColumnSource : public FMultiColumnTableViewDataSource {
public:
    stage::Size FMCDataSourceNodeSize(FMultiColumnTableView*, unsigned) override { return stage::Size(); }
    stage::Node* FMCDataSourceNodeAtIndex(FMultiColumnTableView*, unsigned, int&) override { return nullptr; }
    unsigned FMCDataSourceNodeCount(FMultiColumnTableView*) override { return 0; }
};

// Shared in the same way as the table source above.
EmptyMultiColumnSource* placeholderMultiColumnSource() {
    static EmptyMultiColumnSource source;
    return &source;
}

// Maps member by member, so the two enumerations need not share an order. A number outside the
// four listed values leaves the switch and gives horizontal.
stage::ScrollView::Direction toDirection(FLayoutDirection d) {
    switch (d) {
        case FLayoutDirection::None: return stage::ScrollView::Direction::None;
        case FLayoutDirection::Horizontal: return stage::ScrollView::Direction::Horizontal;
        case FLayoutDirection::Vertical: return stage::ScrollView::Direction::Vertical;
        case FLayoutDirection::Both: return stage::ScrollView::Direction::Both;
    }
    return stage::ScrollView::Direction::Horizontal;
}

// Left breaks out to the final return, which also serves any unlisted value.
stage::TextHAlignment toHAlignment(FLayoutHAlignment a) {
    switch (a) {
        case FLayoutHAlignment::Center: return stage::TextHAlignment::Center;
        case FLayoutHAlignment::Right: return stage::TextHAlignment::Right;
        case FLayoutHAlignment::Left: break;
    }
    return stage::TextHAlignment::Left;
}

// Same pattern as toHAlignment, with top as the fallback.
stage::TextVAlignment toVAlignment(FLayoutVAlignment a) {
    switch (a) {
        case FLayoutVAlignment::Center: return stage::TextVAlignment::Center;
        case FLayoutVAlignment::Bottom: return stage::TextVAlignment::Bottom;
        case FLayoutVAlignment::Top: break;
    }
    return stage::TextVAlignment::Top;
}

// A nine-slice sprite of `file` in a batch of 29; a ".9.png" picture with both inner
// sizes given drops its 3-point marker border and shifts the insets to match.
stage::Scale9Sprite* slicedSprite(const std::string& file, float x, float y, float w, float h) {
    stage::SpriteBatchNode* batch = stage::SpriteBatchNode::create(file, 29);
    // A missing picture is logged and gives an empty nine-slice sprite, so the caller still has a
    // node to size and place.
    if (!batch) {
        stage::log(stage::LogLevel::Warn, "layout", "missing picture " + file);
        return stage::Scale9Sprite::create();
    }
    // The marker is looked for anywhere in the path, not just at its end. If either inner size is
    // zero, even a marked picture takes the plain path below.
    if (file.find(".9.png") != std::string::npos && w != 0 && h != 0) {
        stage::Size size = batch->getTexture()->getContentSize();
        stage::Rect source(3, 3, size.width - 4, size.height - 4);
        return stage::Scale9Sprite::createWithBatchNode(batch, source, stage::Rect(x - 2, y - 2, w, h));
    }
    // On this path x, y, w and h are not used; both rectangles are passed empty.
    return stage::Scale9Sprite::createWithBatchNode(batch, stage::Rect(), stage::Rect());
}

// Null means that no file was named. A named picture that cannot be loaded is logged and replaced
// by an empty sprite that carries the file name, so callers can tell an absent picture from a
// failed one.
stage::Sprite* spriteOrEmpty(const std::string& file) {
    if (file.empty()) return nullptr;
    stage::Sprite* sprite = stage::Sprite::create(file);
    if (!sprite) {
        stage::log(stage::LogLevel::Warn, "layout", "missing picture " + file);
        sprite = stage::Sprite::create();
        sprite->setFileName(file);
    }
    return sprite;
}

// The layout's enumerations are read in the engine's order; keep the two in step.
static_assert(int(FLayoutInputMode::SingleLine) == int(stage::EditBox::InputMode::SingleLine));
// CreateEditBox casts these enumerations by number. Each assertion compares a single member, so
// reordering other members can still compile and must be checked by hand.
static_assert(int(FLayoutInputFlag::InitialCapsAllCharacters) ==
              int(stage::EditBox::InputFlag::InitialCapsAllCharacters));
static_assert(int(FLayoutReturnType::Go) == int(stage::EditBox::KeyboardReturnType::Go));

// The children of these kinds are cell templates, which CreateObject hides and moves away after
// building them.
bool isTableLike(const std::string& type) {
    return type == "TableView" || type == "FMultiColumnTableView" || type == "FTinyCoverFlow";
}

}  // namespace

// Creates the elements under "Layer" in file order, each with its subtree. An element that cannot
// be built is skipped without affecting the result. Without `clear`, the new nodes join the
// existing children, and a name used again then finds the newer node.
bool FBaseScene::InitFBase(bool clear) {
    const FTinyXMLNode& layer = m_xml.node["Layer"];
    if (clear) {
        removeAllChildren(true);
        // The map holds plain pointers that do not keep nodes alive, so it has to be emptied
        // together with the children; otherwise getNode could return a destroyed node.
        m_mapNodes.clear();
    }
    for (const FTinyXMLNode& element : layer.getChildren()) CreateObject(this, element);
    return true;
}

// Creates the node for the element's type, attaches it, records its name, then calls itself for
// each child element. An unknown type or a failed creation gives null, and the element's whole
// subtree is then left out, because children are built only once their parent exists.
stage::Node* FBaseScene::CreateObject(stage::Node* parent, const FTinyXMLNode& element) {
    CCNodeBaseData data;
    data.Load(element);
    const std::string& type = data.type;
    stage::Node* node = nullptr;
    // Filled in by the two menu-item kinds alone; when set, the item already sits inside this
    // menu.
    stage::Node* menu = nullptr;
    bool placed = false;  // creation already sized and positioned it

    // Types are compared exactly, case included. TableView and ScrollView mark themselves as
    // placed because their creators use x and y directly; the anchor offset of setPosScale would
    // move them.
    if (type == "Label") node = CreateLabel(element, data);
    else if (type == "Sprite") node = CreateSprite(element);
    else if (type == "ColorLayer") node = CreateColorLayer(element);
    else if (type == "ImageItem") node = CreateImageItem(element, data, &menu);
    else if (type == "ToggleItem") node = CreateToggleItem(element, data, &menu);
    else if (type == "EditBox") node = CreateEditBox(element, data);
    else if (type == "SlicedSprite") node = CreateSlicedSprite(element);
    else if (type == "Slider") node = CreateSlider(element);
    else if (type == "TableView") node = CreateTableView(element, data), placed = true;
    else if (type == "ScrollView") node = CreateScrollView(element, data), placed = true;
    else if (type == "Button") node = CreateButton(element, data);
    else if (type == "FMultiColumnTableView") node = CreateFMultiColumnTableView(element, data);
    else if (type == "FTinyCoverFlow") node = CreateFTinyCoverFlow(element, data);
    else if (type == "FScissorFrame") node = CreateFScissorFrame(element, data);
    else if (type == "CCWebView") node = CreateCCWebView(element, data);
    if (!node) return nullptr;

    // A menu item was placed by its creator, so only its container joins the parent and takes the
    // z-order. The name, visibility and tag below still go to the item, which is what getNode
    // returns.
    if (menu) {
        if (parent) parent->addChild(menu, data.zOrder);
    } else {
        if (parent) parent->addChild(node, data.zOrder);
        if (!placed) setPosScale(node, data, 0);
    }
    // Assignment overwrites an earlier node of the same name. A parent is recorded before its
    // children, so a child that repeats its parent's name replaces it in the map.
    m_mapNodes[element.getName()] = node;
    if (!data.visible) node->setVisible(false);
    node->setTag(data.tag);

    // A non-null node of this type can only have come from CreateScrollView, which makes the
    // static cast valid.
    auto* scroll = type == "ScrollView" ? static_cast<stage::ScrollView*>(node) : nullptr;
    const auto& children = element.getChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        // The node is the parent here even for menu items, so their children hang from the item
        // and not from the menu.
        stage::Node* child = CreateObject(node, children[i]);
        if (!child) continue;
        // This runs after the child's own visibility and position were applied, so it overrides
        // what the layout says. The template stays in the tree and can still be found by name.
        if (isTableLike(type)) {
            child->setVisible(false);
            child->setPosition(kOutOfSight);
        } else if (scroll && i == 0) {
            // The first child element becomes the scroll view's container. Detaching it could
            // release its last reference, so `keep` holds it until setContainer has run, and
            // passing false skips the clean-up of a node that is still needed. The index counts
            // elements, not built nodes: if the first element fails, the second does not take over
            // as container.
            stage::RefPtr<stage::Node> keep(child);
            child->removeFromParent(false);
            scroll->setContainer(child);
        }
    }
    return node;
}

// The layout box is passed as the text area, and CreateObject sets the same size again when it
// places the label.
stage::Node* FBaseScene::CreateLabel(const FTinyXMLNode& e, const CCNodeBaseData& data) {
    std::string font = e.getProperty("FontName", "");
    if (font.empty()) font = "Tahoma";
    stage::Label* label = stage::Label::create(
        e.getProperty("Text", ""), font, e.getPropertyFloat("FontSize", 0), stage::Size(data.width, data.height),
        toHAlignment(FLayoutEnums::HorizontalAlignment(e.getProperty("HorizontalAlignment"))),
        toVAlignment(FLayoutEnums::VerticalAlignment(e.getProperty("VerticalAlignment"))));
    if (!label) return nullptr;
    label->setColor(TextToColor3(e.getProperty("FontColor", "")));
    float sx = e.getPropertyFloat("ShadowOffsetX", 0), sy = e.getPropertyFloat("ShadowOffsetY", 0);
    float opacity = e.getPropertyFloat("ShadowOpacity", 0), blur = e.getPropertyFloat("ShadowBlur", 0);
    // Any one non-zero value is enough: an offset of (2, -2) without an opacity still enables a
    // shadow, with opacity 0.
    if (sx != 0 || sy != 0 || opacity != 0 || blur != 0) label->enableShadow(stage::Point(sx, sy), opacity, blur);
    // An absent stroke size reads as 0, which still adds a (zero-width) stroke.
    float stroke = e.getPropertyFloat("StrokeSize", 0);
    // Only a negative size leaves the stroke out.
    if (stroke >= 0) label->enableStroke(TextToColor3(e.getProperty("StrokeColor", "0xFFFFFF")), stroke);
    return label;
}

// With no image named, an empty sprite is returned instead of null, so the element keeps its name
// and its children are still built.
stage::Node* FBaseScene::CreateSprite(const FTinyXMLNode& e) {
    stage::Sprite* sprite = spriteOrEmpty(e.getProperty("Image", ""));
    return sprite ? sprite : stage::Sprite::create();
}

stage::Node* FBaseScene::CreateColorLayer(const FTinyXMLNode& e) {
    stage::ColorLayer* layer = stage::ColorLayer::create(TextToColor4(e.getProperty("Color", "")));
    // The anchor must count for this layer, because setPosScale adds its share of the size. With
    // an anchor of 0.5, a 200-wide box at x 0 is positioned at 100, which puts its left edge back
    // at 0.
    if (layer) layer->setIgnoreAnchorPointForPosition(false);
    return layer;
}

// Builds the item inside a menu of its own and hands that menu back through `menu`. On failure
// `menu` is left untouched, and CreateObject stops at the null item.
stage::Node* FBaseScene::CreateImageItem(const FTinyXMLNode& e, const CCNodeBaseData& data, stage::Node** menu) {
    stage::Sprite* normal = spriteOrEmpty(e.getProperty("NormalImage", ""));
    stage::Sprite* selected = spriteOrEmpty(e.getProperty("SelectedImage", ""));
    stage::Sprite* disabled = spriteOrEmpty(e.getProperty("DisabledImage", ""));
    // Only the normal look is replaced when unnamed; the selected and disabled looks may stay
    // null.
    if (!normal) normal = stage::Sprite::create();
    stage::MenuItemSprite* item = stage::MenuItemSprite::create(normal, selected, disabled);
    if (!item) return nullptr;
    // The tap goes straight to OnClick, without touchUpInsideAction. The method is virtual, so a
    // screen's override is what runs.
    item->setTarget(static_cast<FBaseScene*>(this), &FBaseScene::OnClick);
    stage::Menu* container = stage::Menu::create();
    // With the menu at the origin, layout coordinates mean the same inside it as in the parent.
    container->setPosition(0, 0);
    container->addChild(item);
    // Needed here because CreateObject does not place a node that comes with a menu.
    setPosScale(item, data, 0);
    *menu = container;
    return item;
}

stage::Node* FBaseScene::CreateToggleItem(const FTinyXMLNode& e, const CCNodeBaseData& data, stage::Node** menu) {
    std::vector<stage::MenuItem*> states;
    // Reads Image1 to Image10 and stops at the first gap: with Image1, Image2 and Image4 given,
    // the toggle gets two states.
    for (int i = 1; i <= 10; ++i) {
        std::string file = e.getProperty("Image" + std::to_string(i), "");
        if (file.empty()) break;
        stage::Sprite* look = spriteOrEmpty(file);
        // The file name is known to be non-empty, so the sprite is not null, even for a missing
        // picture. Each state shows a region of the layout box's size, starting at (0, 0).
        look->setTextureRect(stage::Rect(0, 0, data.width, data.height));
        // A state that cannot be made is left out, which moves the later ones down by one index.
        if (stage::MenuItemSprite* state = stage::MenuItemSprite::create(look)) states.push_back(state);
    }
    stage::MenuItemToggle* toggle = stage::MenuItemToggle::create(states);
    if (!toggle) return nullptr;
    int index = e.getPropertyInt("SelectedIndex", 0);
    toggle->setSelectedIndex(index < 0 || index > 9 ? 0 : index);
    toggle->setTarget(static_cast<FBaseScene*>(this), &FBaseScene::OnClick);
    stage::Menu* container = stage::Menu::create();
    container->setPosition(0, 0);
    container->addChild(toggle);
    // Placed inside its menu for the same reason as an image item.
    setPosScale(toggle, data, 0);
    *menu = container;
    return toggle;
}

stage::Node* FBaseScene::CreateEditBox(const FTinyXMLNode& e, const CCNodeBaseData& data) {
    // Zero inner sizes select the plain path of slicedSprite, even for a ".9.png" background.
    stage::Scale9Sprite* background = slicedSprite(e.getProperty("BackgroundImage", ""), 0, 0, 0, 0);
    stage::EditBox* box = stage::EditBox::create(stage::Size(data.width, data.height), background);
    if (!box) return nullptr;
    box->setFontColor(TextToColor3(e.getProperty("FontColor", "")));
    box->setMaxLength(e.getPropertyInt("MaxLength", 0));
    // This cast and the two below rely on the layout and engine enumerations having equal numbers,
    // which the assertions above check in part.
    box->setInputMode(static_cast<stage::EditBox::InputMode>(FLayoutEnums::InputMode(e.getProperty("InputMode"))));
    box->setInputFlag(static_cast<stage::EditBox::InputFlag>(FLayoutEnums::InputFlag(e.getProperty("InputFlag"))));
    box->setText(e.getProperty("Text", ""));
    box->setReturnType(static_cast<stage::EditBox::KeyboardReturnType>(
        FLayoutEnums::KeyboardReturnType(e.getProperty("KeyboardReturnType"))));
    return box;
}

// Insets are read as whole numbers. They take effect only for a ".9.png" picture with both inner
// sizes non-zero.
stage::Node* FBaseScene::CreateSlicedSprite(const FTinyXMLNode& e) {
    return slicedSprite(e.getProperty("Image", ""), static_cast<float>(e.getPropertyInt("CapInsetsX", 0)),
                        static_cast<float>(e.getPropertyInt("CapInsetsY", 0)),
                        static_cast<float>(e.getPropertyInt("CapInsetsW", 0)),
                        static_cast<float>(e.getPropertyInt("CapInsetsH", 0)));
}

stage::Node* FBaseScene::CreateSlider(const FTinyXMLNode& e) {
    stage::ControlSlider* slider = stage::ControlSlider::create(
        e.getProperty("BackgroundImage", ""), e.getProperty("ProgressImage", ""), e.getProperty("ThumbImag", ""));
    if (!slider) return nullptr;
    // The limits go in before the value, so that it is set against the layout's range and not the
    // slider's initial one.
    slider->setMinimumValue(e.getPropertyFloat("MinValue", 0));
    slider->setMaximumValue(e.getPropertyFloat("MaxValue", 0));
    slider->setValue(e.getPropertyFloat("Value", 0));
    // The action holds the scene weakly: the slider does not keep the scene alive, and an event
    // that comes after the scene is gone is dropped. It is added after the starting value, so
    // setting that value does not reach OnValueChanged.
    stage::WeakRef<FBaseScene> scene(this);
    slider->addTargetWithActionForControlEvents(
        this,
        [scene](stage::Ref* sender, stage::ControlEvent event) {
            if (FBaseScene* s = scene.get()) s->OnValueChanged(sender, static_cast<unsigned int>(event));
        },
        stage::ControlEvent::ValueChanged);
    return slider;
}

stage::Node* FBaseScene::CreateTableView(const FTinyXMLNode& e, const CCNodeBaseData& data) {
    // Starts on the shared empty source, so the table has a valid source with no cells until the
    // scene sets another.
    stage::TableView* table =
        stage::TableView::create(placeholderTableSource(), stage::Size(data.width, data.height));
    if (!table) return nullptr;
    // The position is the raw (x, y), and CreateObject leaves it alone.
    table->setPosition(data.x, data.y);
    table->setDirection(toDirection(FLayoutEnums::TableViewDirection(e.getProperty("Direction"))));
    // Every fill order other than bottom-up becomes top-down.
    table->setVerticalFillOrder(FLayoutEnums::FillOrder(e.getProperty("VerticalFillOrder")) == FLayoutFillOrder::BottomUp
                                    ? stage::TableView::VerticalFillOrder::BottomUp
                                    : stage::TableView::VerticalFillOrder::TopDown);
    return table;
}

stage::Node* FBaseScene::CreateScrollView(const FTinyXMLNode& e, const CCNodeBaseData& data) {
    stage::ScrollView* scroll = stage::ScrollView::create(stage::Size(data.width, data.height));
    if (!scroll) return nullptr;
    // This sizes the container the view has at this point. If the element has children,
    // CreateObject later swaps in the first one as the container.
    scroll->setContainerSize(stage::Size(e.getPropertyFloat("ContentWidth", 0), e.getPropertyFloat("ContentHeight", 0)));
    scroll->setPosition(data.x, data.y);
    scroll->setContentOffset(
        stage::Point(e.getPropertyFloat("ContentOffsetX", 0), e.getPropertyFloat("ContentOffsetY", 0)), false);
    scroll->setViewSize(stage::Size(data.width, data.height));
    scroll->setDirection(toDirection(FLayoutEnums::TableViewDirection(e.getProperty("Direction"))));
    return scroll;
}

// Two nine-slice pictures share one set of inset names, with B for the normal picture and H for
// the highlighted one. A missing picture gives an empty background, so the button is still made
// and can be tapped.
stage::Node* FBaseScene::CreateButton(const FTinyXMLNode& e, const CCNodeBaseData& data) {
    auto inset = [&](const char* name) { return static_cast<float>(e.getPropertyInt(name, 0)); };
    stage::Scale9Sprite* normal = slicedSprite(e.getProperty("NormalImage", ""), inset("CapInsetsBX"),
                                               inset("CapInsetsBY"), inset("CapInsetsBW"), inset("CapInsetsBH"));
    stage::Scale9Sprite* highlighted = slicedSprite(e.getProperty("HighlightedImage", ""), inset("CapInsetsHX"),
                                                    inset("CapInsetsHY"), inset("CapInsetsHW"), inset("CapInsetsHH"));
    stage::ControlButton* button = stage::ControlButton::create(stage::Label::create(), normal);
    if (!button) return nullptr;
    button->setBackgroundSpriteForState(highlighted, stage::ControlState::Highlighted);
    button->setZoomOnTouchDown(false);
    button->setPreferredSize(stage::Size(data.width, data.height));
    // Held weakly for the same reason as in CreateSlider. The tap passes through
    // touchUpInsideAction to OnClick, so screens handle buttons and menu items in one place.
    stage::WeakRef<FBaseScene> scene(this);
    button->addTargetWithActionForControlEvents(
        this,
        [scene](stage::Ref* sender, stage::ControlEvent event) {
            if (FBaseScene* s = scene.get()) s->touchUpInsideAction(sender, static_cast<unsigned int>(event));
        },
        stage::ControlEvent::TouchUpInside);
    return button;
}

stage::Node* FBaseScene::CreateCCWebView(const FTinyXMLNode& e, const CCNodeBaseData& data) {
    // Only the size counts here; CreateObject sets the position afterwards.
    CCWebView* view = CCWebView::create(stage::Rect(0, 0, data.width, data.height), false);
    if (!view) return nullptr;
    std::string url = e.getProperty("URL", "");
    // Loading is requested before the view joins the tree. With no address the view starts without
    // a request.
    if (!url.empty()) view->loadRequest(url);
    return view;
}

stage::Node* FBaseScene::CreateFMultiColumnTableView(const FTinyXMLNode& e, const CCNodeBaseData& data) {
    int columns = e.getPropertyInt("ColumnCount", 1);
    // The count is tested while still signed: converted directly, -1 would become a huge unsigned
    // number. Zero and negative counts give one column.
    FMultiColumnTableView* view = FMultiColumnTableView::create(
        placeholderMultiColumnSource(), stage::Size(data.width, data.height), columns <= 0 ? 1u : unsigned(columns));
    if (!view) return nullptr;
    // The view takes its direction as an int, so the scroll view's numbering is what it receives.
    view->setDirection(static_cast<int>(toDirection(FLayoutEnums::MultiColumnDirection(e.getProperty("Direction")))));
    view->setFillOrder(FLayoutEnums::FillOrder(e.getProperty("FillOrder")) == FLayoutFillOrder::BottomUp
                           ? stage::TableView::VerticalFillOrder::BottomUp
                           : stage::TableView::VerticalFillOrder::TopDown);
    return view;
}

// Reads nothing from the element itself; the size comes from the common attributes, and
// CreateObject handles position and children.
stage::Node* FBaseScene::CreateFTinyCoverFlow(const FTinyXMLNode&, const CCNodeBaseData& data) {
    return FTinyCoverFlow::create(stage::Size(data.width, data.height), nullptr);
}

// Unlike the other color kind, it gets its size at creation; CreateObject then sets the same size
// again along with the position.
stage::Node* FBaseScene::CreateFScissorFrame(const FTinyXMLNode& e, const CCNodeBaseData& data) {
    return FScissorFrame::create(TextToColor4(e.getProperty("Color", "")), data.width, data.height);
}
