/*
 * Keeps the timeout in the object; Send reports success without calling the host.
 */
#include "Classes/platform/GAISessionTimeout.h"

GAISessionTimeout::GAISessionTimeout(std::string trackerId, int timeout)
    : GAIBaseEvent(std::move(trackerId)), m_iTimeout(timeout) {}

bool GAISessionTimeout::Send() { return true; }
