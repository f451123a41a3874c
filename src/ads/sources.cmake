# Headers only so far: the classes here hold their values in state/game_state.hpp.
