#pragma once

#include "platform/base/math_types.hpp"
#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class GameObject;

// A page corner lifted over the sheet. Whatever moves the flap (`_Front`, a child of the root)
// drives the rig; after every per-frame step the rig turns the flap so that it lies mirrored
// across the fold line, and lays the mask and the shadow gradient along that line.
class CurlEf : public Component {
public:
    Ref<GameObject> _Front;
    Ref<GameObject> _Mask;
    Ref<GameObject> _GradOutter;
    Vec3 _Pos{-2.4f, -4.7f, 0};

    static void describe(TypeBuilder<CurlEf>& t);
    void lateUpdate() override;
};

}  // namespace crease
