#pragma once

#include <SDL.h>

#include <vector>

namespace crease {

// A picture turned to evenly spaced angles. The software renderer turns a picture for each
// turned copy through a temporary surface, many times the cost of a plain copy; a spinning star
// or pinwheel drawn from these frames is a plain copy of the nearest one. The angles are close
// enough that the rim of the picture moves by at most half a pixel a step. Each frame is turned
// the first time it is asked for, into room kept up front: the first turn of a spinning star
// costs a frame at a time rather than a stall, and later frames take nothing from the heap.
// The frames are kept as pixels and the one asked for is laid into a picture of its own, faded
// as asked: the software renderer blends a faded copy several times slower than a plain one.
class RotationFrames {
public:
    struct Frame {
        SDL_Texture* texture;
        SDL_Rect source;
        // The part of `source` that is not clear: all that a copy at the frame's own size needs.
        SDL_Rect drawn;
        int index;
    };

    // `source` is straight-alpha ARGB8888 and is copied; the picture is a texture of `renderer`.
    RotationFrames(SDL_Renderer* renderer, const SDL_Surface& source);
    ~RotationFrames();
    RotationFrames(const RotationFrames&) = delete;
    RotationFrames& operator=(const RotationFrames&) = delete;

    // How many frames a picture of w x h pixels gets.
    static int framesFor(int w, int h);
    // Whether a picture of w x h pixels keeps frames at all: a large one would need many
    // megabytes, and turns as SDL turns it instead.
    static bool keepsFrames(int w, int h);
    // The frame nearest the picture turned `degrees` clockwise on the screen, as SDL turns, with
    // its alpha scaled by `alpha`; valid until the next call. Throws std::invalid_argument for
    // an angle that is not finite.
    Frame nearest(double degrees, Uint8 alpha = 255);
    // How many frames were turned so far.
    int made() const { return made_; }
    // Each frame's size in source pixels, centred on the picture's centre: room for any turn,
    // and of the picture's own parity, so that a frame near a right angle stays sharp.
    int frameWidth() const { return width_; }
    int frameHeight() const { return height_; }
    int count() const { return count_; }

    // One frame's pixels: `source` turned `degrees` clockwise about its centre into a picture of
    // w x h pixels, sampled bilinearly with premultiplied colour so that clear pixels lend no
    // colour to the edge.
    static void turn(const SDL_Surface& source, double degrees, int w, int h, std::vector<Uint32>& out);

private:
    // Blue, green and red times alpha, then alpha: the order of a pixel's bytes in memory. Four
    // lanes of a vector register, so that a sample blends all four at once.
    using Texel = float __attribute__((vector_size(16)));
    // The picture made ready to turn: its texels with a clear border a pixel wide all round, so
    // that the four texels a sample blends are read without checking the picture's edges, and
    // whether each block of four is clear, as most of a star's frame is.
    struct Prepared {
        int w = 0, h = 0;
        std::vector<Texel> texels;
        std::vector<Uint8> clearBlock;
    };
    static void prepare(const SDL_Surface& source, Prepared& prepared);
    // Writes the pixels of the turn that are not clear into `out`, w x h pixels cleared before.
    static void turnInto(const Prepared& source, double degrees, int w, int h, Uint32* out);

    // The smallest part of a frame that holds every pixel that is not clear.
    static SDL_Rect drawnPart(const Uint32* frame, int w, int h);
    // Lays `part` of a frame into the shown picture, faded by `alpha`.
    void layInto(const Uint32* frame, const SDL_Rect& part, Uint8 alpha);
    int width_ = 0, height_ = 0, count_ = 0, made_ = 0;
    Prepared source_;
    SDL_Texture* shown_ = nullptr;
    int shownIndex_ = -1;
    Uint8 shownAlpha_ = 0;
    std::vector<bool> turned_;
    std::vector<SDL_Rect> bounds_;
    // What the shown picture holds of its frame; it is clear elsewhere.
    SDL_Rect shownPart_{0, 0, 0, 0};
    std::vector<Uint32> frames_;
};

}  // namespace crease
