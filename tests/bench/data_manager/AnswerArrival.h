#pragma once
// Answers as they arrive from a loopback service through the app's HTTP client, in
// frames paced at 60 a second as a window shows them: the main thread's time from the
// frame on which an answer arrives to the frame on which it has been filed (a shelf) or
// shown (a poster), every frame between counted whole.

#include <string>
#include <vector>

namespace answerbench {

struct Rounds {
    std::vector<double> mainThread;  // seconds, one a round
    std::vector<double> parse;       // seconds of a bare parse of the same text, one a round
};

// Rounds of a shelf answer with `body`; empty on failure.
Rounds shelfAnswers(const std::string& body, int rounds);
// Rounds of one poster each (a new picture every round); empty on failure.
Rounds posterAnswers(int rounds);

}  // namespace answerbench
