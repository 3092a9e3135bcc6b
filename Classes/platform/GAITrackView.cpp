/*
 * Hands the stored tracker id and screen to GAISendViewJNI; Send answers true whatever happens
 * there.
 */
#include "Classes/platform/GAITrackView.h"

#include "Classes/platform/GAISendJNI.h"

GAITrackView::GAITrackView(std::string trackerId, std::string screen)
    : GAIBaseEvent(std::move(trackerId)), m_strScreen(std::move(screen)) {}

bool GAITrackView::Send() {
    GAISendViewJNI(m_strTrackerId, m_strScreen);
    return true;
}
