target_sources(crease PRIVATE
)
