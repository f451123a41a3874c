/*
 * Loads every scene of the shipped build list, keeps the stages and menus, and walks their objects
 * to check colliders, shadows and lamps. Decoration is recognised by its components, and the mark
 * passes down to children. There is no fixture here, so the test resets the shared state and sets
 * up the runtime, physics and a headless presentation itself before the first load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "effects/adjust_baranda.hpp"
#include "effects/animatori_delayer.hpp"
#include "effects/background_randomizer_size.hpp"
#include "effects/curl_ef.hpp"
#include "effects/poly_wobbler.hpp"
#include "effects/speen.hpp"
#include "effects/sprite_shape_animator.hpp"
#include "platform/backends/presentation.hpp"
#include "platform/base/process_state.hpp"
#include "platform/content/build_list.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/objects/scene.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/lighting/light_2d.hpp"
#include "platform/render/lighting/shadow_caster_2d.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/sprite_shape_controller.hpp"
#include "platform/time/clock.hpp"
#include "state/game_state.hpp"

namespace crease::test {
namespace {

std::filesystem::path stageMapFolder() { return std::filesystem::path(CREASE_SOURCE_ASSETS) / "stages"; }

// One of these components is enough to make an object decoration. A new decorative effect has to
// be added here, or its colliders are held to the rules for stage pieces.
bool decoration(const GameObject& o) {
    return o.getComponent<PolyWobbler>() || o.getComponent<SpriteShapeAnimator>() ||
           o.getComponent<Speen>() || o.getComponent<AnimatoriDelayer>() ||
           o.getComponent<BackgroundRandomizerSize>() || o.getComponent<AdjustBaranda>() ||
           o.getComponent<CurlEf>();
}

// The mark is inherited: a plain collider below a wobbling parent counts as decoration too.
// Parents are visited before their children.
void walk(const GameObject& o, bool underDecoration,
          const std::function<void(const GameObject&, bool)>& visit) {
    const bool decor = underDecoration || decoration(o);
    visit(o, decor);
    for (const auto& c : o.children()) walk(*c, decor, visit);
}

// What a dressed screen promises: its decoration meets nothing (so every stage plays as its bare
// layout), the ground and the mechanisms cast shadows under a lamp, and something on it moves.
TEST(ShippedDressing, DecorationMeetsNothingAndStagePiecesCastShadows) {
    // Settings and time scale outlive a single test, so both are put back before anything loads.
    ProcessState::resetAll();
    Clock::setTimeScale(1);
    Runtime runtime(CREASE_SOURCE_ASSETS, BuildList::load(CREASE_SOURCE_ASSETS));
    installPhysics(runtime);
    installPresentation(runtime, PresentationBackend::Headless);
    int stages = 0;
    for (int index = 0; index < runtime.buildList().size(); ++index) {
        ASSERT_TRUE(runtime.loadSceneNow(index));
        const std::string name = runtime.activeSceneName();
        // StageSelection begins with the same word as the stages but is a menu.
        const bool stage = name.starts_with("Stage") && name != "StageSelection";
        const bool menu = name == "MainMenu" || name == "StageSelection" || name.ends_with("Complete");
        if (!stage && !menu) continue;
        SCOPED_TRACE(name);
        // Adds one for a stage and nothing for a menu.
        stages += stage;
        int lamps = 0, wobblers = 0, spinners = 0, casters = 0;
        for (const auto& root : runtime.activeScene().roots())
            walk(*root, false, [&](const GameObject& o, bool decor) {
                // Lights of other kinds are allowed in any number; only directional ones count as
                // the lamp.
                if (const Light2D* l = o.getComponent<Light2D>()) lamps += l->kind == LightKind::Directional;
                wobblers += o.getComponent<PolyWobbler>() != nullptr;
                spinners += o.getComponent<Speen>() != nullptr;
                const ShadowCaster2D* shadow = o.getComponent<ShadowCaster2D>();
                casters += shadow != nullptr;
                // Decoration must be a trigger and also have an empty layer mask. Outside
                // decoration, a stage's solid collider needs a shadow only if its object has a
                // sprite or a sprite shape, so an invisible wall is exempt.
                for (const Collider* c : o.getComponents<Collider>()) {
                    if (decor) {
                        EXPECT_TRUE(c->isTrigger() && c->collidesWith() == LayerMask::none()) << o.path();
                    } else if (stage && !c->isTrigger() &&
                               (o.getComponent<SpriteRenderer>() ||
                                o.getComponent<SpriteShapeController>())) {
                        EXPECT_TRUE(shadow && shadow->castShadows) << o.path() << " casts no shadow";
                    }
                }
            });
        EXPECT_EQ(lamps, 1) << "the desk lamp";
        EXPECT_GE(wobblers, 1);
        EXPECT_GE(spinners, 1);
        EXPECT_GE(casters, 2);
    }
    // Every stage map's scene was looked at.
    int maps = 0;
    for (const auto& entry : std::filesystem::directory_iterator(stageMapFolder()))
        maps += entry.path().extension() == ".tmj";
    // A map whose scene is not in the build list would escape the loop above; the counts then
    // differ.
    EXPECT_EQ(stages, maps);
}

}  // namespace
}  // namespace crease::test
