/*
 * Gathers pointers to the data manager's result handlers in one list, so that a caller can send
 * the same input through each of them. They share one signature: a state, the parsed answer and a
 * text tag go in, and a state comes out. The pointers are not bound to an object, so the caller
 * supplies its own DataManager for each call.
 */
#pragma once
// Every result handler of the data manager, for tests and fuzzers that feed each of them.

#include <vector>

#include "Classes/data/DataManager.h"

namespace datatest {

using Handler = API_STATE_TOKEN_DEF (DataManager::*)(API_STATE_TOKEN_DEF, const Json::Value&, const std::string&);

// Built on the first call and then shared. The list is kept by hand, so a new handler is covered
// only once its line is added.
inline const std::vector<Handler>& allHandlers() {
    static const std::vector<Handler> all = {
        &DataManager::onLoginVexoDone,
        &DataManager::onGetAccessTokenDone,
        &DataManager::onGetAuthTokenDone,
        &DataManager::onGetChannelListDone,
        &DataManager::onGetChannelQueryDone,
        &DataManager::onGetChannelQueryEPGDone,
        &DataManager::onGetChannelNowPlayingDone,
        &DataManager::onListVideoCategoryDone,
        &DataManager::onListVideoByCategoryDone,
        &DataManager::onListEpisodeByCategoryDone,
        &DataManager::onListVideoByEpisodeDone,
        &DataManager::onListShelfByCategoryDone,
        &DataManager::onListCategoryByShelfDone,
        &DataManager::onListVideoByShelfDone,
        &DataManager::onListVideoByTypeDone,
        &DataManager::onListNewsImageDone,
        &DataManager::onGetVideoDone,
        &DataManager::onListVideoFavoriteDone,
        &DataManager::onListPlayRecordDone,
        &DataManager::onDelVideoFavoriteDone,
        &DataManager::onDelPlayRecordDone,
        &DataManager::onGetMediaUrlDone,
        &DataManager::onGetLiveUrlDone,
        &DataManager::onGetMovieSettingDone,
        &DataManager::onGetListMovieCategoryDone,
    };
    return all;
}

}  // namespace datatest
