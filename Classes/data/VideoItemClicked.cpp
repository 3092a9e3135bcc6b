/*
 * Resets the stream fields together with the VideoItem part, even through a base reference.
 */
#include "Classes/data/VideoItemClicked.h"

void VideoItemClicked::clear() { *this = VideoItemClicked(); }
