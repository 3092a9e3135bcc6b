#pragma once
// Where a direction key takes the focus, by geometry alone.
//
// Only targets wholly past the focused one's edge in that direction count. One that
// overlaps the focused target's beam (its extent across the direction) beats one that
// does not; among equals the smallest 13 x major-axis distance squared + minor-axis
// distance squared wins, where the major axis runs from the focused edge to the
// candidate's near edge and the minor axis between the centres across the direction.
// Equal scores keep the earlier candidate.
//
// Reading order (Tab): rows from the top, each row from the left; targets whose vertical
// extents overlap the row's first one share its row.

#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"

namespace stage {

enum class FocusDirection { Up, Down, Left, Right };

class FocusSearch {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The index of the best candidate, kNone when none lies that way. Rectangles in one
    // space with y up.
    static std::size_t best(const Rect& from, FocusDirection direction, const std::vector<Rect>& candidates);
    // The candidate counts at all: wholly past `from`'s edge that way.
    static bool isPast(const Rect& from, FocusDirection direction, const Rect& candidate);
    static bool inBeam(const Rect& from, FocusDirection direction, const Rect& candidate);
    static float score(const Rect& from, FocusDirection direction, const Rect& candidate);
    // Indexes of `boxes` in reading order.
    static std::vector<std::size_t> readingOrder(const std::vector<Rect>& boxes);
};

}  // namespace stage
