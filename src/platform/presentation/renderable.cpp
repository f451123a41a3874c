/*
 * Keeps a renderable on the live list from awake until onDestroy or, failing that, destruction.
 */
#include "platform/presentation/renderable.hpp"

#include "platform/presentation/live_list.hpp"

namespace crease {

Renderable::~Renderable() { LiveList<Renderable>::remove(this); }
void Renderable::awake() { LiveList<Renderable>::add(this); }
void Renderable::onDestroy() { LiveList<Renderable>::remove(this); }

}  // namespace crease
