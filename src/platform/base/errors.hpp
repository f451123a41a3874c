#pragma once

#include <stdexcept>
#include <string>

namespace crease {

// A handle whose target was destroyed, or that was never set, was used.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A component or child that a step needs is not there.
class MissingComponent : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index outside an array.
class IndexOutOfRange : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A content file (scene, template, build list, input script) that cannot be used.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace crease
