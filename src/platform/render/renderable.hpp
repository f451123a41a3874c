#pragma once

#include <SDL_rect.h>

#include <bit>
#include <cstdint>

#include "platform/base/math_types.hpp"
#include "platform/objects/component.hpp"

namespace crease {

class RenderDevice;
struct View;

// A running hash of what a renderer draws, so that the cached layer can tell when it changed.
class PictureKey {
public:
    void add(std::uint64_t v) {
        h_ = (h_ ^ v) * 0x100000001b3ull;
        h_ ^= h_ >> 29;
    }
    void add(float v) { add(std::uint64_t{std::bit_cast<std::uint32_t>(v)}); }
    void add(bool v) { add(std::uint64_t{v ? 1u : 2u}); }
    void add(Vec2 v) {
        add(v.x);
        add(v.y);
    }
    void add(Vec3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(Color c) {
        add(c.r);
        add(c.g);
        add(c.b);
        add(c.a);
    }
    void add(const void* p) { add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
    // Which component, for as long as it lives.
    void add(HandleTable::Id id) { add(std::uint64_t{id.index} << 32 | id.generation); }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// What the render service keeps of a renderer or an interface graphic, to tell when it may
// join the cached layer of what does not move.
struct LayerTrack {
    // The key when last drawn, and for how many drawn frames it has not changed.
    std::uint64_t seenKey = 0;
    std::uint64_t seenFrame = 0;
    std::uint32_t stillFrames = 0;
    // Drawn frames in the layer since it last joined, and how restless it has shown itself.
    std::uint32_t heldFrames = 0;
    std::uint8_t restless = 0;
    // Where it drew on the screen: while it moves, everywhere it drew in its run of moving
    // frames; in the layer, where it drew there. Empty until it first draws.
    SDL_Rect drawnRect{0, 0, 0, 0};
    bool drawnKnown = false;
    std::uint64_t movedFrame = 0;
    // Where it drew over the layer the last time it was drawn there, and the time before: a
    // frame that mends the last one expects it there, or as far on as it went then.
    SDL_Rect shownRect{0, 0, 0, 0};
    SDL_Rect shownBefore{0, 0, 0, 0};
    std::uint64_t shownFrame = 0;
    // Its key and the layer's view when it drew there last: while both hold, it drew at shownRect.
    std::uint64_t shownKey = 0;
    // It failed the last time it was drawn there: it is tried again, and reported, each frame.
    bool drawFailed = false;
};

// Base of the components that draw in the world (sprites, shapes, lines, particles, meshes).
// The renderer priority orders them: lower draws first; equal priorities draw farther (larger
// z) first, then in scene order.
//
// What does not move is drawn once into a cached layer, copied to the screen each frame: the
// renderers that may join it and have held still for a few drawn frames, unless one that moves
// and draws below them has drawn where they draw. Moving its object, changing its order or its
// picture draws the layer again.
class Renderable : public Component {
public:
    ~Renderable() override;
    void awake() override;
    void onDestroy() override;

    virtual void draw(RenderDevice& device, const View& view) = 0;

    // Whether the renderer may join the cached layer. Renderers whose whole picture their key
    // holds join by themselves; any other joins when declared still with `isStatic`, and then
    // calls markChanged() whenever its picture changes other than by its object moving.
    virtual bool cacheable() const { return isStatic; }
    // Adds what the renderer draws beyond its object's world transform and its order.
    virtual void addPictureKey(PictureKey& key) const { key.add(std::uint64_t{changes_}); }
    void markChanged() { ++changes_; }

    std::int32_t sortingOrder = 0;
    bool isStatic = false;

private:
    friend class RenderService;
    std::uint32_t changes_ = 0;
    LayerTrack layer_;
};

}  // namespace crease
