/*
 * Pure geometry behind focus moves: given boxes with y pointing up, it picks the best one in a
 * direction or puts them all in reading order. A directional search drops boxes not past the
 * starting edge, then ranks the rest by overlap with the start's row or column and by score.
 * Results are indices into the caller's list.
 */
#include "engine/input/FocusSearch.h"

#include <algorithm>
#include <numeric>

namespace stage {

namespace {

// Edges that touch count as past: neighbouring tiles share their edge.
constexpr float kEdgeSlack = 0.5f;

bool horizontal(FocusDirection d) { return d == FocusDirection::Left || d == FocusDirection::Right; }

}  // namespace

bool FocusSearch::isPast(const Rect& from, FocusDirection direction, const Rect& c) {
    switch (direction) {
        // From a right edge at 100, a box starting at 99.7 still counts as past it; one starting
        // at 99 does not.
        case FocusDirection::Right: return c.getMinX() >= from.getMaxX() - kEdgeSlack;
        case FocusDirection::Left: return c.getMaxX() <= from.getMinX() + kEdgeSlack;
        case FocusDirection::Up: return c.getMinY() >= from.getMaxY() - kEdgeSlack;
        case FocusDirection::Down: return c.getMaxY() <= from.getMinY() + kEdgeSlack;
    }
    return false;
}

// The comparisons are strict: a box that only touches the row or column with its edge is outside
// the beam.
bool FocusSearch::inBeam(const Rect& from, FocusDirection direction, const Rect& c) {
    if (horizontal(direction)) return c.getMaxY() > from.getMinY() && c.getMinY() < from.getMaxY();
    return c.getMaxX() > from.getMinX() && c.getMinX() < from.getMaxX();
}

float FocusSearch::score(const Rect& from, FocusDirection direction, const Rect& c) {
    float major = 0, minor = 0;
    switch (direction) {
        case FocusDirection::Right: major = c.getMinX() - from.getMaxX(); break;
        case FocusDirection::Left: major = from.getMinX() - c.getMaxX(); break;
        case FocusDirection::Up: major = c.getMinY() - from.getMaxY(); break;
        case FocusDirection::Down: major = from.getMinY() - c.getMaxY(); break;
    }
    major = std::max(0.f, major);
    minor = horizontal(direction) ? c.getMidY() - from.getMidY() : c.getMidX() - from.getMidX();
    // The gap along the direction weighs 13 times as much as the sideways offset between centres,
    // both squared: a gap of 10 in line scores 1300, while no gap with an offset of 30 scores 900
    // and ranks better.
    return 13.f * major * major + minor * minor;
}

std::size_t FocusSearch::best(const Rect& from, FocusDirection direction, const std::vector<Rect>& candidates) {
    std::size_t winner = kNone;
    bool winnerInBeam = false;
    float winnerScore = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Rect& c = candidates[i];
        if (!isPast(from, direction, c)) continue;
        const bool beam = inBeam(from, direction, c);
        const float s = score(from, direction, c);
        // A box in the beam beats one outside it whatever the scores; otherwise the lower score
        // wins, and a tie keeps the earlier box.
        if (winner == kNone || (beam && !winnerInBeam) || (beam == winnerInBeam && s < winnerScore)) {
            winner = i;
            winnerInBeam = beam;
            winnerScore = s;
        }
    }
    return winner;
}

std::vector<std::size_t> FocusSearch::readingOrder(const std::vector<Rect>& boxes) {
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return boxes[a].getMaxY() > boxes[b].getMaxY(); });
    // Cut into rows: a box joins the row while it overlaps the row's first box vertically.
    for (std::size_t start = 0; start < order.size();) {
        const Rect& first = boxes[order[start]];
        // With a first box from 100 to 140, one whose top is at 120 joins the row, and one whose
        // top is at 100 starts the next.
        std::size_t end = start + 1;
        while (end < order.size() && boxes[order[end]].getMaxY() > first.getMinY()) ++end;
        std::stable_sort(order.begin() + start, order.begin() + end,
                         [&](std::size_t a, std::size_t b) { return boxes[a].getMinX() < boxes[b].getMinX(); });
        start = end;
    }
    return order;
}

}  // namespace stage
