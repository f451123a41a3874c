#pragma once

#include "platform/component.hpp"
#include "platform/presentation/mesh.hpp"

namespace crease {

// Holds the mesh that the object's mesh renderer draws.
class MeshFilter : public Component {
public:
    static void describe(TypeBuilder<MeshFilter>& t);

    MeshPtr sharedMesh;
};

}  // namespace crease
