/*
 * Clears transfer statistics by assigning a default-constructed object, so new members reset too.
 */
#include "Classes/net/FHttpResponseInfo.h"

void FHttpResponseInfo::clear() { *this = FHttpResponseInfo(); }
