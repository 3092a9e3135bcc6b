#include "Classes/screens/promo/PromotionShelves.h"

#include "Classes/SceneBase.h"
#include "Classes/data/DataManager.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/net/ZADUDAVShelf.h"
#include "Classes/MainFrame.h"
#include "engine/nodes/Scene.h"

namespace {

constexpr const char* kAccessTokenRefused = "EA001";
constexpr int kFirstRow = 1;
constexpr int kRows = 1000;

DataManager* data() { return DataManager::GetSingletonPtr(); }

}  // namespace

bool PromotionShelves::loaded() {
    DataManager* dm = data();
    return dm && dm->m_iShelfByCategoryState == API_STATE_SUCCESS;
}

void PromotionShelves::request(SceneBase* view, ApiResultCallback callback) {
    DataManager* dm = data();
    if (!view || !dm || loaded()) return;
    if (MainFrame* frame = view->getMainFrame()) frame->OpenLoadingBox(true);
    ZADUDAV::Shelf::doListShelfByCategory(false, view->getScene(), std::move(callback), dm->m_strAccessToken,
                                          dm->getApiDeviceCode(), ServiceSettings::get().PromotionCategoryCode,
                                          kFirstRow, kRows);
}

bool PromotionShelves::onAnswer(SceneBase* view, API_STATE_TOKEN_DEF state, const Json::Value& json,
                                const std::function<void()>& renew, const std::function<void()>& repeat) {
    DataManager* dm = data();
    if (!dm) return false;
    // A second answer to a list already held changes nothing.
    if (loaded()) return false;
    if (state == API_STATE_SUCCESS) {
        dm->m_iShelfByCategoryState = API_STATE_SUCCESS;
        m_retry.onSuccess(view);
        return true;
    }
    if (SceneBase::statusCode(json) == kAccessTokenRefused)
        m_retry.onRefusal(view, renew);
    else
        m_retry.onFailure(view, repeat);
    return false;
}
