#pragma once

#include <string>
#include <vector>

namespace crease::test {

// Labels on the active canvases whose laid-out characters leave their box (a pixel of slack for
// rounding); on a button they keep clear of its edge as well. Each entry names the object and
// its text.
std::vector<std::string> overflowingLabels();

}  // namespace crease::test
