target_sources(crease_game PRIVATE
)
