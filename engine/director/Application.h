#pragma once
// The application object a program derives from: the launch and the background and
// foreground handlers. Constructing one makes it the process's application.

namespace stage {

class Application {
public:
    static Application* getInstance() { return s_instance; }

    // Calls the launch handler.
    bool run() { return applicationDidFinishLaunching(); }

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    virtual ~Application();

protected:
    Application();

private:
    static Application* s_instance;
};

}  // namespace stage
