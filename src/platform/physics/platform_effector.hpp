#pragma once

#include "platform/objects/component.hpp"
#include "platform/base/math_types.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

// A one-way platform: contacts with this object's colliders that have usedByEffector set are
// switched off (reported with enabled false) when they begin outside the surface arc, an arc
// of `surfaceArc` degrees centred on the object's up direction turned by `rotationalOffset`.
// A body that jumps through from below passes, one that lands from above stands.
class PlatformEffector : public Component {
public:
    static void describe(TypeBuilder<PlatformEffector>& t);

    bool useOneWay() const { return useOneWay_; }
    void setUseOneWay(bool oneWay) { useOneWay_ = oneWay; }
    float surfaceArc() const { return surfaceArc_; }
    void setSurfaceArc(float degrees);
    float rotationalOffset() const { return rotationalOffset_; }
    void setRotationalOffset(float degrees) { rotationalOffset_ = degrees; }

    // Whether a contact whose normal points from the platform towards the other body
    // (world space) stands on the surface.
    bool acceptsNormal(Vec2 normalFromPlatform) const;

private:
    bool useOneWay_ = true;
    float surfaceArc_ = 180;
    float rotationalOffset_ = 0;
};

}  // namespace crease
