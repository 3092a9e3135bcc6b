#pragma once
// The user's favourite videos.

#include "Classes/data/MyVideoList.h"

struct MyVideoFavorite : MyVideoList {};
