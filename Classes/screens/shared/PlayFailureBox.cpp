#include "Classes/screens/shared/PlayFailureBox.h"

#include "Classes/screens/frame/PopUpBox.h"
#include "Classes/screens/frame/VexoSceneMain.h"
#include "engine/director/Director.h"

PopUpBox* PlayFailureBox::show(stage::Node* frame) { return show(frame, kTitle, kContent); }

PopUpBox* PlayFailureBox::show(stage::Node* frame, const char* title, const char* content) {
    if (!frame) return nullptr;
    const stage::Size win = stage::Director::getInstance()->getWinSize();
    PopUpBox* box = PopUpBox::create(stage::Size(kWidth * win.width, kHeight * win.height));
    if (!box) return nullptr;
    box->setMessage(title, content);
    frame->addChild(box, VexoSceneMain::kBoxZOrder);
    return box;
}
