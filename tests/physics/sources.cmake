target_sources(crease_tests PRIVATE
)
