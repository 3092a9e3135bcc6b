#pragma once
// One object that is both the data source and the delegate of a cover flow, as a screen
// usually is.

#include "Classes/toolkit/FTinyCoverFlowDataSource.h"
#include "Classes/toolkit/FTinyCoverFlowDelegate.h"

class FTinyCoverFlowDataSourceDelegate : public FTinyCoverFlowDataSource, public FTinyCoverFlowDelegate {};
