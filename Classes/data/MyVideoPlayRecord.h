#pragma once
// The videos the user has played, with their play positions.

#include "Classes/data/MyVideoList.h"

struct MyVideoPlayRecord : MyVideoList {};
