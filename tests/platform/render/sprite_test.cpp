/*
 * Checks the size read from an SVG's own text against the size SDL_image draws, and how loaded
 * sprites are shared. The size reader runs first over the shipped art, with the drawing library as
 * the judge, then over small handwritten headers with known answers. The last test loads one
 * picture before and after the caches are cleared.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "platform/content/asset_cache.hpp"
#include "platform/render/sprite.hpp"

namespace crease::test {
namespace {

namespace fs = std::filesystem;

// The size an SVG declares is the size the drawing library gives it, for every shipped picture.
TEST(SpriteArt, DeclaredSvgSizeIsTheDrawnSizeForEveryShippedPicture) {
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(CREASE_SOURCE_ASSETS) / "art")) {
        if (entry.path().extension() != ".svg") continue;
        SCOPED_TRACE(entry.path().string());
        const std::optional<Vec2> declared = svgDeclaredSize(entry.path());
        ASSERT_TRUE(declared.has_value()) << "shipped art declares its size in pixels";
        SDL_Surface* drawn = IMG_Load(entry.path().c_str());
        ASSERT_NE(drawn, nullptr) << IMG_GetError();
        EXPECT_EQ(declared->x, static_cast<float>(drawn->w));
        EXPECT_EQ(declared->y, static_cast<float>(drawn->h));
        SDL_FreeSurface(drawn);
        ++checked;
    }
    // With no SVG in the folder the loop would compare nothing and still pass.
    EXPECT_GT(checked, 0);
}

// Width and height count when both are given, bare or in px, and win over a viewBox: 64px by 32px
// beats 0 0 10 10. The viewBox serves only when neither is there, so 100% gives no size even
// beside one. The stroke-width of 3 must not be taken for the width of 50.
TEST(SpriteArt, DeclaredSvgSizeReadsPixelsAndViewBoxesAndLeavesOtherUnitsAlone) {
    struct Case {
        const char* svg;
        std::optional<Vec2> size;
    };
    const Case cases[] = {
        {R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="120" height="80">)",
         Vec2{120, 80}},
        {R"(<svg width='64px' height='32px' viewBox="0 0 10 10">)", Vec2{64, 32}},
        {"<svg\n  viewBox=\"0 0 300 150\"\n>", Vec2{300, 150}},
        {R"(<svg stroke-width="3" width="50" height="40">)", Vec2{50, 40}},
        {R"(<svg width="10cm" height="5cm">)", std::nullopt},
        {R"(<svg width="100%" height="100%" viewBox="0 0 300 150">)", std::nullopt},
        {R"(<svg width="20">)", std::nullopt},
        {R"(<svg>)", std::nullopt},
        {R"(<html></html>)", std::nullopt},
    };
    // The process id keeps test runs going on at the same time from writing each other's file.
    const fs::path file =
        fs::temp_directory_path() / ("crease-svg-size-" + std::to_string(::getpid()) + ".svg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        // The unnamed stream closes at the end of this statement, so the text is on disk before it
        // is read; opening it again empties the file of the last case.
        std::ofstream(file) << c.svg << "</svg>";
        const std::optional<Vec2> size = svgDeclaredSize(file);
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (size) {
            EXPECT_EQ(size->x, c.size->x);
            EXPECT_EQ(size->y, c.size->y);
        }
    }
    fs::remove(file);
}

// One path gives one shared sprite until the caches are cleared, then a new one with its own id.
// The sprite held across the clear still answers for its id and size.
TEST(SpriteArt, ClearedCachesLoadAnewWhileSpritesInUseStay) {
    const fs::path star = fs::path(CREASE_SOURCE_ASSETS) / "art/star.svg";
    SpritePtr held = Sprite::load(star);
    EXPECT_EQ(Sprite::load(star), held);
    AssetCaches::clearAll();
    SpritePtr fresh = Sprite::load(star);
    EXPECT_NE(fresh, held);
    EXPECT_NE(fresh->id(), held->id());
    EXPECT_EQ(fresh->pixelSize().x, held->pixelSize().x);
}

}  // namespace
}  // namespace crease::test
