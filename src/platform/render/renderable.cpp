/*
 * Lists a renderer from awake on; both onDestroy and the destructor take it off again.
 */
#include "platform/render/renderable.hpp"

#include "platform/objects/live_list.hpp"

namespace crease {

Renderable::~Renderable() { LiveList<Renderable>::remove(this); }
void Renderable::awake() { LiveList<Renderable>::add(this); }
void Renderable::onDestroy() { LiveList<Renderable>::remove(this); }

}  // namespace crease
