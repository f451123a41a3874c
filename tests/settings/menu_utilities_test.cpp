/*
 * Checks the small menu components one by one: links, the canvas camera, objects dropped by
 * platform, and quitting. Each test builds a scene from JSON, runs a frame or two so that the
 * components start, then calls a component or looks at what is left of the scene. Opened addresses
 * and the quit request are read back from records the application and the runtime keep.
 */
#include <gtest/gtest.h>

#include "platform/backends/application.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "settings/exit_game.hpp"
#include "settings/open_url.hpp"
#include "settings/open_web.hpp"
#include "settings_fixture.hpp"

namespace crease::test {
namespace {

using MenuUtilitiesTest = SettingsTest;

TEST_F(MenuUtilitiesTest, AddressesReachTheBrowserUnchangedAndOnlyWebOnesOpen) {
    scene(R"([{"name": "Links", "components": [{"type": "OpenUrl"}]}])");
    steps(1);
    struct Case {
        const char* url;
        const char* opened;  // what the browser was last handed
    };
    const Case cases[] = {
        {"https://example.org/a b?x=1&y=\"2\";$(id)", "https://example.org/a b?x=1&y=\"2\";$(id)"},
        {"http://example.org/", "http://example.org/"},
        {"", "http://example.org/"},
        {"file:///etc/passwd", "http://example.org/"},
        {"-e https://example.org/", "http://example.org/"},
        {"https://example.org/\nrm", "http://example.org/"},
    };
    for (const Case& c : cases) {
        get<OpenUrl>("/Links").OpenURL(c.url);
        EXPECT_EQ(Application::lastOpenedURL(), c.opened) << c.url;
    }
}

// Without an address the component switches its own object off at the start.
TEST_F(MenuUtilitiesTest, TheProfileLinkOpensItsAddressOrHidesWithoutOne) {
    scene(
        R"([{"name": "Profile", "components": [{"type": "OpenWeb", "profileAddress": "https://example.org/crease"}]},
        {"name": "Empty", "components": [{"type": "OpenWeb"}]}])");
    steps(1);
    EXPECT_TRUE(find("/Profile").activeSelf());
    EXPECT_FALSE(find("/Empty").activeSelf());
    get<OpenWeb>("/Profile").OpenInstagram();
    EXPECT_EQ(Application::lastOpenedURL(), "https://example.org/crease");
    // Calling it on the hidden object must open nothing, so the address of the other link is still
    // the last one.
    get<OpenWeb>("/Empty").OpenInstagram();
    EXPECT_EQ(Application::lastOpenedURL(), "https://example.org/crease");
}

// The camera is looked up once, when the scene starts, and the canvas also gets the "UI" sorting
// layer.
TEST_F(MenuUtilitiesTest, ACanvasKeepsTheMainCameraOfItsSceneStart) {
    scene(R"([{"name": "UI", "components": [{"type": "Canvas", "renderMode": "ScreenSpaceCamera"},
        {"type": "FindMainCamera"}]}, {"name": "Other", "components": [{"type": "Camera"}]}])");
    steps(1);
    Canvas& canvas = get<Canvas>("/UI");
    Camera& first = get<Camera>("/Main Camera");
    EXPECT_TRUE(canvas.worldCamera.refersTo(&first));
    EXPECT_EQ(canvas.sortingLayerName, "UI");
    // The tag moves to the other camera and one more frame runs, so a lookup repeated in each
    // frame would now find "/Other" and fail.
    find("/Main Camera").setTag("Untagged");
    find("/Other").setTag("MainCamera");
    steps(1);
    EXPECT_TRUE(canvas.worldCamera.refersTo(&first));
}

// Both flags count as true when left out, so "Both" stays. On desktop the PC flag decides: "Phone"
// sets it to false and is removed, while ANDROID set to false changes nothing.
TEST_F(MenuUtilitiesTest, DesktopScenesDropObjectsMeantOnlyForPhones) {
    scene(R"([{"name": "Both", "components": [{"type": "PlatformDependantDestroyer"}]},
        {"name": "Desktop", "components": [{"type": "PlatformDependantDestroyer", "ANDROID": false}]},
        {"name": "Phone", "components": [{"type": "PlatformDependantDestroyer", "PC": false}]},
        {"name": "Configs", "components": [{"type": "MobileConfigs"}]}])");
    steps(2);
    EXPECT_NE(runtime->activeScene().find("/Both"), nullptr);
    EXPECT_NE(runtime->activeScene().find("/Desktop"), nullptr);
    EXPECT_EQ(runtime->activeScene().find("/Phone"), nullptr);
    EXPECT_NE(runtime->activeScene().find("/Configs"), nullptr);
}

// CLOSE() leaves a request on the runtime instead of ending the process, which is why the test can
// go on and read it.
TEST_F(MenuUtilitiesTest, QuitEndsTheGame) {
    scene(R"([{"name": "Menu", "components": [{"type": "ExitGame"}]}])");
    steps(1);
    EXPECT_FALSE(runtime->quitRequested());
    get<ExitGame>("/Menu").CLOSE();
    EXPECT_TRUE(runtime->quitRequested());
}

}  // namespace
}  // namespace crease::test
