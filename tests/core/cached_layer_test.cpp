#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/folding_script.hpp"
#include "platform/base/log.hpp"
#include "platform/base/random.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/objects/live_list.hpp"
#include "platform/render/lighting/light_2d.hpp"
#include "platform/render/render_service.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/text/text.hpp"
#include "platform/ui/image.hpp"
#include "support/game_fixture.hpp"

namespace crease::test {
namespace {

// A real stage drawn from the cached layer against the same frame drawn in full: the two
// pictures are the same to the bit, before and after whatever changes what the layer holds.
class CachedLayer : public GameFixture {
protected:
    CachedLayer()
        : GameFixture({{"MainMenu", "scenes/MainMenu.json"}, {"Stage2-10", "scenes/Stage2-10.json"}}) {}

    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(runtime->loadSceneNow(1));
        render().setDrawEveryFrame(true);
        frames(3);
    }
    RenderService& render() { return runtime->requireService<RenderService>(); }
    GameObject& find(const char* path) {
        GameObject* o = runtime->activeScene().find(path);
        if (o == nullptr) throw std::runtime_error(std::string("no ") + path);
        return *o;
    }
    // The first shown object of the scene, depth first, that has a T (and, when given, that name).
    template <class T>
    T& first(const std::string& name = "") {
        T* found = nullptr;
        std::function<void(GameObject&)> visit = [&](GameObject& o) {
            if (found == nullptr && o.activeInHierarchy() && (name.empty() || o.name() == name))
                found = o.getComponent<T>();
            for (const auto& c : o.children()) visit(*c);
        };
        for (const auto& root : runtime->activeScene().roots()) visit(*root);
        if (found == nullptr) throw std::runtime_error("no such component " + name);
        return *found;
    }
    // The frame as it stands, from the layer and in full; how many pixels differ.
    int cachedAgainstFull() {
        render().setLayerCaching(true);
        render().drawFrame();
        render().readPixels(cached_);
        render().setLayerCaching(false);
        render().drawFrame();
        render().readPixels(full_);
        render().setLayerCaching(true);
        int n = 0;
        for (std::size_t i = 0; i < full_.size(); ++i) n += cached_[i] != full_[i];
        return n;
    }

    std::vector<std::uint32_t> cached_, full_;
};

TEST_F(CachedLayer, DrawsWhatAFullRedrawDrawsWhateverChanges) {
    GameObject& sheet = find("/Sheet");
    ASSERT_NE(sheet.getComponent<FoldingScript>(), nullptr);
    GameObject& spike = find("/Spike 7");
    struct Case {
        const char* change;
        std::function<void()> apply;
        // The layer takes it by drawing again only where it changed.
        bool mended = false;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        // The interface: a label says something else (in letters it has drawn), a button
        // turns another colour.
        {"the title changes", [&] { first<Text>().setText("2-10  Fold, roll, wait"); }},
        {"a button turns another colour",
         [&] {
             first<Image>("Pause Button").color = Color{0.9f, 0.3f, 0.3f, 1};
         }},
        {"a fold", [&] { sheet.requireComponent<FoldingScript>().SetDirectionFold(FoldSide::RightHalf); }},
        {"a piece moves",
         [&] {
             spike.transform().setLocalPosition(spike.transform().localPosition() + Vec3{0.5f, 0, 0});
         },
         true},
        {"a piece turns another colour",
         [&] {
             spike.requireComponent<SpriteRenderer>().color = Color{0.2f, 0.5f, 0.9f, 1};
         }},
        {"a piece is hidden", [&] { spike.setActive(false); }, true},
        // Every shadow falls another way.
        {"the lamp turns", [] { LiveList<Light2D>::items().front()->angle += 40; }},
        // A wobbling outline, drawn below the pieces and never still, comes to lie under one
        // that the layer holds: the order between them shows again.
        {"an outline drifts under a piece",
         [&] {
             GameObject& doodle = find("/Sheet/Doodle 0");
             doodle.transform().setPosition(find("/Sheet/Block 0").transform().position());
         }},
        // A moving outline comes to lie under a still button.
        {"an outline drifts under a button",
         [&] {
             GameObject& doodle = find("/Sheet/Doodle 1");
             const GameObject& cam = find("/Stage/Main Camera");
             // Under the pause button, at the top right corner of the picture.
             doodle.transform().setPosition(cam.transform().position() + Vec3{7.9f, 4.0f, 0});
         }},
        {"the camera moves",
         [&] {
             GameObject& cam = find("/Stage/Main Camera");
             cam.transform().setLocalPosition(cam.transform().localPosition() + Vec3{0.25f, 0.1f, 0});
         }},
    };
    for (const Case& c : cases) {
        const std::uint64_t drawsBefore = render().layerDraws(), mendsBefore = render().layerMends();
        c.apply();
        EXPECT_EQ(cachedAgainstFull(), 0) << c.change << ", drawn at once";
        // The frame of the change, the frame the layer takes it in, and a frame drawn from it.
        for (int frame = 0; frame < 3; ++frame) {
            frames(1);
            EXPECT_EQ(cachedAgainstFull(), 0) << c.change << ", frame " << frame;
        }
        frames(40);  // a fold's paper animation runs out
        const std::uint64_t draws = render().layerDraws(), laid = render().interfaceLayerDraws();
        if (c.mended) {
            EXPECT_EQ(draws, drawsBefore) << c.change << " draws the whole layer again";
            EXPECT_GT(render().layerMends(), mendsBefore) << c.change;
        }
        EXPECT_EQ(cachedAgainstFull(), 0) << c.change << ", settled";
        frames(2);
        EXPECT_EQ(render().layerDraws(), draws) << c.change << ": a still stage draws its layer again";
        EXPECT_EQ(render().interfaceLayerDraws(), laid) << c.change << ": a still interface is laid again";
    }
    EXPECT_GT(render().interfaceLayerDraws(), 0u) << "the still interface joins the layer";
    EXPECT_EQ(Log::errorCount(), 0);
}

// The pictures a fold takes start from the layer where it holds their bottom: the same stage
// folded with and without the layer turns through the same frames.
TEST_F(CachedLayer, AFoldTurnsThroughTheSameFramesWithoutTheLayer) {
    std::vector<std::uint32_t> shots[2][3];
    for (int cached : {1, 0}) {
        render().setLayerCaching(cached == 1);
        Random::seed(7);
        ASSERT_TRUE(runtime->loadSceneNow(1));
        frames(20);
        find("/Sheet").requireComponent<FoldingScript>().SetDirectionFold(FoldSide::UpperHalf);
        for (int k = 0; k < 3; ++k) {
            frames(k == 0 ? 1 : 10);  // the fold's first frame, then the flap upright and past it
            render().readPixels(shots[cached][k]);
        }
    }
    for (int k = 0; k < 3; ++k) {
        int n = 0;
        for (std::size_t i = 0; i < shots[0][k].size(); ++i) n += shots[0][k][i] != shots[1][k][i];
        EXPECT_EQ(n, 0) << "fold frame " << k;
    }
    EXPECT_EQ(Log::errorCount(), 0);
}

// Frame after frame of a stage where outlines wobble, stars spin and the timer fills, each frame
// mends only where something moved over the last one, and the layer is drawn again only where
// the platform that warps left it and joins it again: the same pictures as frames drawn whole.
TEST_F(CachedLayer, FramesMendedWhereSomethingMovedMatchFramesDrawnWhole) {
    std::vector<std::vector<std::uint32_t>> shots[2];
    // Where only the picture's digest is kept: through the warp, frame by frame.
    std::vector<std::uint64_t> digests[2];
    std::uint64_t mended[2] = {0, 0}, layerMends[2] = {0, 0}, layerDraws[2] = {0, 0};
    const auto digest = [this] {
        render().readPixels(cached_);
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (std::uint32_t v : cached_) h = (h ^ v) * 0x100000001b3ull;
        return h;
    };
    for (int cached : {1, 0}) {
        render().setLayerCaching(cached == 1);
        Random::seed(11);
        ASSERT_TRUE(runtime->loadSceneNow(1));
        const std::uint64_t before = render().mendedFrames();
        for (int k = 0; k < 6; ++k) {
            frames(k == 0 ? 12 : 7);
            shots[cached].emplace_back();
            render().readPixels(shots[cached].back());
        }
        // The warp moves its platform every 2.2 seconds.
        frames(80);
        const std::uint64_t draws = render().layerDraws(), mends = render().layerMends();
        for (int k = 0; k < 16; ++k) {
            frames(1);
            digests[cached].push_back(digest());
        }
        layerDraws[cached] = render().layerDraws() - draws;
        layerMends[cached] = render().layerMends() - mends;
        // The slime drops onto the ledge below: something moves a long way over the layer.
        find("/Slime").transform().setPosition(find("/Sheet/Block 0").transform().position() + Vec3{0, 2, 0});
        for (int k = 0; k < 3; ++k) {
            frames(5);
            shots[cached].emplace_back();
            render().readPixels(shots[cached].back());
        }
        mended[cached] = render().mendedFrames() - before;
    }
    EXPECT_GT(mended[1], 40u) << "steady frames mend the last one";
    EXPECT_EQ(mended[0], 0u);
    EXPECT_EQ(layerDraws[1], 0u) << "the warp draws the whole layer again";
    EXPECT_GE(layerMends[1], 2u) << "the layer lets the platform go and takes it back";
    for (std::size_t k = 0; k < digests[0].size(); ++k)
        EXPECT_EQ(digests[0][k], digests[1][k]) << "frame " << k << " of the warp";
    for (std::size_t k = 0; k < shots[0].size(); ++k) {
        int n = 0;
        for (std::size_t i = 0; i < shots[0][k].size(); ++i) n += shots[0][k][i] != shots[1][k][i];
        EXPECT_EQ(n, 0) << "frame " << k;
    }
    EXPECT_EQ(Log::errorCount(), 0);
}

// A still picture that fails to draw while it is drawn into the layer: its failure is reported
// each frame, as it would be without a layer, and the layer is drawn again until it succeeds.
class BrokenPicture : public Renderable {
public:
    bool broken = true;
    int draws = 0;
    bool cacheable() const override { return true; }
    void draw(RenderDevice&, const View&) override {
        ++draws;
        if (broken) throw std::runtime_error("a broken picture");
    }
};

TEST_F(CachedLayer, APictureThatFailsInTheLayerIsTriedAndReportedEachFrame) {
    Log::setSink([](std::string_view) {});
    auto& picture = runtime->createObject("Broken").addComponent<BrokenPicture>();
    frames(20);
    const int errors = Log::errorCount();
    const int draws = picture.draws;
    const std::uint64_t layers = render().layerDraws();
    frames(5);
    EXPECT_EQ(picture.draws - draws, 5) << "tried every frame";
    EXPECT_EQ(Log::errorCount() - errors, 5) << "reported every frame";
    EXPECT_EQ(render().layerDraws() - layers, 5u) << "the layer is drawn again while it fails";

    picture.broken = false;
    frames(2);
    const int held = picture.draws;
    const std::uint64_t settled = render().layerDraws();
    frames(5);
    EXPECT_EQ(picture.draws, held) << "drawn once into the layer, then copied with it";
    EXPECT_EQ(render().layerDraws(), settled);
    Log::setSink({});
    Log::resetErrorCount();
}

// A patch drawn over the boiling grass on a ledge, where it cannot join the layer.
class CountedPatch : public Renderable {
public:
    int draws = 0;
    bool cacheable() const override { return true; }
    void draw(RenderDevice& device, const View&) override {
        ++draws;
        device.fill(SDL_FRect{835, 560, 60, 40}, SDL_Color{200, 40, 40, 160});
    }
};

// Over the last frame, an entry that did not change is drawn again only when something under
// it changed: the patch waits for the grass to boil, while the frames match frames drawn whole.
TEST_F(CachedLayer, AnEntryThatHoldsStillIsDrawnAgainOnlyWhenWhatLiesUnderItChanges) {
    auto& patch = runtime->createObject("Patch").addComponent<CountedPatch>();
    patch.sortingOrder = 100;
    frames(30);
    const int before = patch.draws;
    for (int k = 0; k < 4; ++k) {
        frames(15);
        EXPECT_EQ(cachedAgainstFull(), 0) << "after " << 15 * (k + 1) << " frames";
    }
    const int drawn = patch.draws - before - 4;  // each full frame above draws it once
    EXPECT_GT(drawn, 2) << "drawn again when the grass boils";
    EXPECT_LT(drawn, 30) << "left as it stands in most of 60 frames";
}

// A patch of colour, out of the layer where it lies over what moves (a star, the boiling grass).
class Patch : public Renderable {
public:
    SDL_FRect at{};
    SDL_Color colour{};
    bool cacheable() const override { return true; }
    void draw(RenderDevice& device, const View&) override { device.fill(at, colour); }
};

// One that draws far from where it drew last has that frame drawn again over the whole layer,
// so that what lies over its new place stays over it.
TEST_F(CachedLayer, AnEntryThatJumpsAwayStaysUnderWhatLiesOverItsNewPlace) {
    auto& low = runtime->createObject("Low").addComponent<Patch>();
    low.at = {640, 370, 20, 40};  // over a spinning star
    low.colour = {200, 40, 40, 160};
    low.sortingOrder = 100;
    auto& high = runtime->createObject("High").addComponent<Patch>();
    high.at = {860, 560, 25, 40};  // over the grass
    high.colour = {40, 40, 200, 160};
    high.sortingOrder = 101;
    frames(30);
    low.at = high.at;
    low.markChanged();
    EXPECT_EQ(cachedAgainstFull(), 0);
}

class FailingPatch : public CountedPatch {
public:
    void draw(RenderDevice& device, const View& view) override {
        CountedPatch::draw(device, view);
        throw std::runtime_error("a broken patch");
    }
};

// One that fails over the layer is tried, and reported, every frame, as without a layer.
TEST_F(CachedLayer, AnEntryThatFailsOverTheLayerIsTriedAndReportedEachFrame) {
    Log::setSink([](std::string_view) {});
    auto& patch = runtime->createObject("Patch").addComponent<FailingPatch>();
    patch.sortingOrder = 100;
    frames(30);
    const int errors = Log::errorCount();
    const int draws = patch.draws;
    frames(10);
    EXPECT_EQ(patch.draws - draws, 10);
    EXPECT_EQ(Log::errorCount() - errors, 10);
    Log::setSink({});
    Log::resetErrorCount();
}

}  // namespace
}  // namespace crease::test
