#pragma once
// The modal box of the screens: the window dimmed, and in front a box of a blue title bar
// over a dark opaque body with a text and one or two buttons. Three kinds, each built
// in code from the requested box size:
// - the information box (create): a title, a long text and a close button;
// - the delete confirmation (createDeleteBox): confirm, cancel and close, whose actions
//   the caller sets;
// - the leave confirmation (createLeaveBox): confirm ends the application, cancel hides
//   the box (its owner keeps it and shows it again).
//
// While visible the box takes every touch (priority -129) that its own buttons (-130,
// -2000) do not take first, so nothing behind it can be touched; hidden, it takes none.
// It holds the keys' focus the same way (a focus scope), starting on cancel.

#include <string>

#include "Classes/toolkit/FBaseScene.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/Control.h"
#include "engine/nodes/ControlButton.h"

namespace stage {
class Label;
class Layer;
}  // namespace stage

class PopUpBox : public FBaseScene {
public:
    static constexpr int kTouchPriority = -129;
    static constexpr int kBoxButtonPriority = -130;
    static constexpr int kLeaveButtonPriority = -2000;

    enum class Kind { Information, Delete, Leave };

    // Each returns an autoreleased box, or null when it cannot be built.
    static PopUpBox* create(const stage::Size& size);
    static PopUpBox* createDeleteBox(const stage::Size& size);
    static PopUpBox* createLeaveBox(const stage::Size& size);

    // The information box's texts; the box's height shrinks to fit them.
    void setMessage(const std::string& title, const std::string& content);
    // The delete box's confirm button, and its cancel and close buttons, call
    // `(target->*selector)(sender, event)` for `events`; `target` is held weakly.
    template <class T>
    void setOkButtonCallback(T* target, void (T::*selector)(stage::Ref*, stage::ControlEvent),
                             stage::ControlEvent events) {
        connect(m_pDeleteConfirmButton.get(), target, selector, events);
    }
    template <class T>
    void setCancelButtonCallback(T* target, void (T::*selector)(stage::Ref*, stage::ControlEvent),
                                 stage::ControlEvent events) {
        connect(m_pDeleteCancelButton.get(), target, selector, events);
        connect(m_pCloseButton.get(), target, selector, events);
        m_cancelEvents = events;
    }
    // Removes the box and everything in it from its parent.
    void closeButtonCallback(stage::Ref* sender, stage::ControlEvent event);
    // What the box's cancel does, as the back key asks: the leave box hides, the delete
    // box runs the caller's cancel action, the information box closes.
    void cancel();
    Kind kind() const { return m_kind; }

    // -- Initialisers, in this order --------------------------------------------------------
    virtual bool initDeleteSize(const stage::Size& size);
    virtual bool initWithSize(const stage::Size& size);
    virtual bool initLeaveSize(const stage::Size& size);
    virtual bool initLeave(const stage::Size& size);
    virtual bool initDelete(const stage::Size& size);
    virtual bool init(const stage::Size& size);
    using FBaseScene::init;
    // The leave box's buttons: cancel hides the box, confirm ends the application.
    virtual void leaveCallback(stage::Ref* sender, stage::ControlEvent event);

    // -- Touches ----------------------------------------------------------------------------
    // Takes every touch while visible.
    bool onTouchBegan(stage::Touch* touch) override;
    void registerWithTouchDispatcher() override;
    // Taps reach the buttons' own actions only.
    void OnClick(stage::Ref* sender) override;

    // -- Parts, for the owner and for tests; null where the kind has none ------------------
    stage::Label* getTitleLabel() const { return m_pTitleLabel.get(); }
    stage::Label* getContentLabel() const { return m_pContentLabel.get(); }
    stage::ControlButton* getDeleteConfirmButton() const { return m_pDeleteConfirmButton.get(); }
    stage::ControlButton* getDeleteCancelButton() const { return m_pDeleteCancelButton.get(); }
    stage::ControlButton* getCloseButton() const { return m_pCloseButton.get(); }
    stage::ControlButton* getConfirmButton() const { return m_pConfirmButton.get(); }
    stage::ControlButton* getCancelButton() const { return m_pCancelButton.get(); }
    // The title bar and the body, the two halves of the box.
    stage::Node* getTitleBar() const { return m_pTitleBar.get(); }
    stage::Node* getBody() const { return m_pBody.get(); }

protected:
    PopUpBox() = default;

    // The layouts of the three kinds.
    void setMainLayout(const stage::Size& size);
    void setDeleteLayout(const stage::Size& size);
    void setLeaveLayout(const stage::Size& size);

private:
    struct Frame {
        stage::Layer* content = nullptr;
        stage::Node* title = nullptr;
        stage::Node* body = nullptr;
    };
    // The dimmed window, the content layer at `centre`, the title bar and the body.
    Frame buildFrame(const stage::Size& size, const stage::Point& centre);
    // Layer, touch and keypad: what every initialiser does before its layout.
    bool initBox();
    // The information box's size for `content`: as high as the text needs, at most the
    // size it was made with.
    stage::Size fittedSize(const std::string& content) const;
    stage::ControlButton* addCloseButton(const Frame& frame, const stage::Size& size);
    // The separator and the confirm and cancel buttons of the two confirmation boxes.
    void addConfirmRow(const Frame& frame, const stage::Size& size, int buttonPriority);

    template <class T>
    static void connect(stage::ControlButton* button, T* target, void (T::*selector)(stage::Ref*, stage::ControlEvent),
                        stage::ControlEvent events) {
        if (!button || !target || !selector) return;
        stage::WeakRef<T> weak(target);
        button->addTargetWithActionForControlEvents(
            target,
            [weak, selector](stage::Ref* sender, stage::ControlEvent event) {
                T* self = weak.get();
                if (!self) return;
                // The action may close the box that holds the caller.
                stage::RefPtr<T> protector(self);
                (self->*selector)(sender, event);
            },
            events);
    }

    Kind m_kind = Kind::Information;
    // The events the caller's cancel action of a delete box is connected to.
    stage::ControlEvent m_cancelEvents = stage::ControlEvent::TouchUpInside;
    stage::Size m_largestSize;
    stage::Size m_shownSize;
    // Children of the box's tree; weak so that a closed box leaves nothing dangling.
    stage::WeakRef<stage::Node> m_pTitleBar;
    stage::WeakRef<stage::Node> m_pBody;
    stage::WeakRef<stage::Label> m_pTitleLabel;
    stage::WeakRef<stage::Label> m_pContentLabel;
    stage::WeakRef<stage::ControlButton> m_pDeleteConfirmButton;
    stage::WeakRef<stage::ControlButton> m_pDeleteCancelButton;
    stage::WeakRef<stage::ControlButton> m_pCloseButton;
    stage::WeakRef<stage::ControlButton> m_pConfirmButton;
    stage::WeakRef<stage::ControlButton> m_pCancelButton;
};
