/*
 * Registers MeshFilter as a component and describes its mesh as the field "mesh".
 */
#include "platform/render/mesh_filter.hpp"

#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(MeshFilter, "MeshFilter");

void MeshFilter::describe(TypeBuilder<MeshFilter>& t) { t.field("mesh", &MeshFilter::sharedMesh); }

}  // namespace crease
