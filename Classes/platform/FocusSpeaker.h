#pragma once
// Hands the label of each newly focused target to the host's screen reader. A host
// without one lacks the method, and the call does nothing.

namespace FocusSpeaker {

// From now on every move of the focus (while the ring shows) is spoken.
void install();

}  // namespace FocusSpeaker
