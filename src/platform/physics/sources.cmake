target_sources(crease_physics PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/box_collider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/circle_collider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/collider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/convex_decomposition.cpp
    ${CMAKE_CURRENT_LIST_DIR}/edge_collider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layer_mask.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physics_world.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physics_world_attachment.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physics_world_callbacks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physics_world_delivery.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physics_world_pairs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physics_world_sync.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_effector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/polygon_collider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rigidbody2d.cpp
    ${CMAKE_CURRENT_LIST_DIR}/surface_effector.cpp
)
