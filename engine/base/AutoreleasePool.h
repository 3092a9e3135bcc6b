#pragma once
// Holds the references handed over by autorelease() and drops them when drained, which
// the director does once at the end of every frame.

#include <vector>

namespace stage {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object added so far. Objects autoreleased while draining (by a
    // destructor) are kept for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
};

}  // namespace stage
