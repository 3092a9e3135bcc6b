/*
 * Applies the project file's options to the engine and suspends the director while the host is in
 * the background. LoadFromFile reads the whole file into the xml member, takes the design size and
 * frame rate from its Option node, and gives the director its view before it sets the frame
 * interval and the design resolution.
 */
#include "Classes/FBaseApp.h"

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/io/FileUtils.h"

void FBaseApp::applicationDidEnterBackground() {
    stage::Director::getInstance()->pause();
    // There is no background music in this edition; nothing else to pause.
}

void FBaseApp::applicationWillEnterForeground() { stage::Director::getInstance()->resume(); }

void FBaseApp::LoadFromFile(const std::string& name) {
    auto& files = stage::FileUtils::getInstance();
    std::string path = files.fullPathForFilename(name);
    std::vector<unsigned char> buffer = files.getFileData(path);
    xml.LoadFromBuffer(reinterpret_cast<const char*>(buffer.data()), buffer.size());

    FTinyXMLNode& option = xml.node["Option"];
    FTinyXMLNode& designSize = option["DesignSize"];
    int width = designSize.getPropertyInt("Width", 0);
    int height = designSize.getPropertyInt("Height", 0);
    // The attribute holds frames per second despite its name.
    double framesPerSecond = option.getPropertyFloat("AnimationInterval", 0.f);
    // Also guards the division below: a missing rate reads as 0 and becomes 60, an interval of
    // 1/60 second.
    if (framesPerSecond <= 0) framesPerSecond = 60;

    auto* director = stage::Director::getInstance();
    auto* view = stage::GLView::getInstance();
    director->setOpenGLView(view);
    director->setAnimationInterval(1.0 / framesPerSecond);
    view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                  stage::ResolutionPolicy::ExactFit);
}
