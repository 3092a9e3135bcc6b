/*
 * Resets by assigning a fresh object, which covers the inherited fields too.
 */
#include "Classes/data/ChannelItemClicked.h"

void ChannelItemClicked::clear() { *this = ChannelItemClicked(); }
