#include "effects/curl_ef.hpp"

#include <cmath>

#include "platform/animation/animator.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/transform.hpp"
#include "state/game_state.hpp"

namespace crease {

void CurlEf::describe(TypeBuilder<CurlEf>& t) {
    t.field("_Front", &CurlEf::_Front)
        .field("_Mask", &CurlEf::_Mask)
        .field("_GradOutter", &CurlEf::_GradOutter)
        .field("_Pos", &CurlEf::_Pos);
}

void CurlEf::lateUpdate() {
    // Whatever lifts the corner is an animation on the rig or on the flap: holding it still
    // holds the curl where it is.
    if (DesktopSettingsState::reduceMotion)
        for (GameObject* o : {&gameObject(), _Front.tryGet()})
            if (Animator* a = o ? o->getComponent<Animator>() : nullptr) a->setEnabled(false);
    transform().setPosition(_Pos);
    transform().setRotation(0);
    const Vec3 corner = _Front.get().transform().localPosition();
    const float a = std::atan2(corner.y, corner.x) * kRadToDeg;
    // The flap must lie up and to the right of the root; elsewhere the fold line is undefined.
    if (!(a > 0 && a < 90)) return;
    const float r = (90 - a) * -2;
    Transform& front = _Front.get().transform();
    front.setLocalRotation(r);
    Transform& mask = _Mask.get().transform();
    const Vec3 root = transform().position(), flap = front.position();
    mask.setPosition({(root.x + flap.x) / 2, (root.y + flap.y) / 2, mask.position().z});
    mask.setLocalRotation(r / 2);
    Transform& grad = _GradOutter.get().transform();
    const Vec3 m = mask.position();
    grad.setPosition({m.x, m.y, grad.position().z});
    grad.setLocalRotation(r / 2 + 90);
}

CREASE_COMPONENT(CurlEf, "CurlEf");

}  // namespace crease
