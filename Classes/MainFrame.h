#pragma once
// What a content view asks of the main frame that holds it. The frame implements it; a
// view reaches it through its parent (SceneBase::getMainFrame), so views can be built and
// tried inside any frame that does.

#include <functional>

class MainFrame {
public:
    // The loading box over the whole frame: shown once, or removed.
    virtual void OpenLoadingBox(bool show) = 0;
    // The loading box, shown, for a request the user may give up on: a tap on it or the
    // back key runs `cancel` (which closes it). A frame without that shows the plain box.
    virtual void OpenCancellableLoadingBox(std::function<void()> cancel) {
        (void)cancel;
        OpenLoadingBox(true);
    }
    // The first-use instruction overlays of the live TV view and of the menu.
    virtual void OpenInstroLive(bool show) = 0;
    virtual void OpenInstroMenu(bool show) = 0;
    // The edit mode of the personal records.
    virtual void setEdit(bool on) = 0;
    // The collapsed menu unit in place of the expanded sub-menus; every sub-menu closed.
    virtual void showSubMenu() = 0;
    virtual void hideAllSubMenu() = 0;
    // The menu brought in line with the data manager's view and section numbers.
    virtual void updateMenuManager() = 0;

protected:
    MainFrame() = default;
    ~MainFrame() = default;
};
