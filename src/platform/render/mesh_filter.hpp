#pragma once

#include "platform/objects/component.hpp"
#include "platform/render/mesh.hpp"

namespace crease {

// Holds the mesh that the object's mesh renderer draws.
class MeshFilter : public Component {
public:
    static void describe(TypeBuilder<MeshFilter>& t);

    MeshPtr sharedMesh;
};

}  // namespace crease
