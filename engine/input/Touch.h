#pragma once
// One finger on the screen, in design points (origin bottom-left), with where it started
// and where it was at the previous event.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace stage {

class Touch : public Ref {
public:
    Touch(int id, Point location) : id_(id), start_(location), previous_(location), location_(location) {}

    int getID() const { return id_; }
    Point getLocation() const { return location_; }
    Point getPreviousLocation() const { return previous_; }
    Point getStartLocation() const { return start_; }
    Point getDelta() const { return location_ - previous_; }

    void moveTo(Point location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Point start_, previous_, location_;
};

}  // namespace stage
