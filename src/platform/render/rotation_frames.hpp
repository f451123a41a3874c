#pragma once

#include <SDL.h>

#include <vector>

namespace crease {

// A picture turned ahead of use to evenly spaced angles. The software renderer turns a picture
// for each turned copy through a temporary surface, many times the cost of a plain copy; a
// spinning star or pinwheel drawn from these frames is a plain copy of the nearest one. The
// angles are close enough that the rim of the picture moves by at most half a pixel a step.
class RotationFrames {
public:
    // `source` is straight-alpha ARGB8888; the frames become textures of `renderer`.
    RotationFrames(SDL_Renderer* renderer, const SDL_Surface& source);
    ~RotationFrames();
    RotationFrames(const RotationFrames&) = delete;
    RotationFrames& operator=(const RotationFrames&) = delete;

    // How many frames a picture of w x h pixels gets.
    static int framesFor(int w, int h);
    // The frame nearest the picture turned `degrees` clockwise on the screen, as SDL turns.
    SDL_Texture* nearest(double degrees) const;
    // Each frame's size in source pixels, centred on the picture's centre: room for any turn,
    // and of the picture's own parity, so that a frame near a right angle stays sharp.
    int frameWidth() const { return width_; }
    int frameHeight() const { return height_; }
    int count() const { return static_cast<int>(frames_.size()); }

    // One frame's pixels: `source` turned `degrees` clockwise about its centre into a picture of
    // w x h pixels, sampled bilinearly with premultiplied colour so that clear pixels lend no
    // colour to the edge.
    static void turn(const SDL_Surface& source, double degrees, int w, int h, std::vector<Uint32>& out);

private:
    int width_ = 0, height_ = 0;
    std::vector<SDL_Texture*> frames_;
};

}  // namespace crease
