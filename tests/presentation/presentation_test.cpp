/*
 * Tests drawing, interface, animation and audio through a runtime with a headless presentation. A
 * test builds objects with the fixture's helpers, advances time with frames(), renders with draw()
 * and then reads pixels; animation tests read fields and recorded calls instead, and audio tests
 * read the captured mix or the state of a source. A change to a sprite or image shows in pixel()
 * after the next draw(). Expected positions rest on a picture of 1280 by 720 pixels and expected
 * times on 60 frames per second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/time/clock.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_service.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/button.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/backends/presentation.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/render/render_service.hpp"
#include "platform/text/rich_text_label.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "support/runtime_fixture.hpp"

namespace crease::test {
namespace {

constexpr const char* kFixtures = CREASE_TEST_FIXTURES "/presentation/fixtures";

class PresentationTest : public RuntimeFixture {
protected:
    // The order of this list gives the indexes used with loadSceneNow(): 0 is Ui, 1 is Bad.
    PresentationTest() : RuntimeFixture(kFixtures, {{"Ui", "ui_scene.json"}, {"Bad", "bad_call.json"}}) {}
    void SetUp() override {
        RuntimeFixture::SetUp();
        // A test that freezes the clock does not put it back, so the scale is set again for each
        // test.
        Clock::setTimeScale(1);
        installPresentation(*runtime, PresentationBackend::Headless);
    }
    // The white background makes uncovered pixels read as kWhite, which the pixel tests rely on.
    // The z of -10 keeps the camera away from the sprites, which lie at z 0.
    Camera& camera(Vec2 at = {0, 0}) {
        GameObject& o = object("Main Camera");
        o.setTag("MainCamera");
        o.transform().setLocalPosition({at.x, at.y, -10});
        Camera& c = o.addComponent<Camera>();
        c.backgroundColor = {1, 1, 1, 1};
        return c;
    }
    SpriteRenderer& square(const char* file, Vec2 at, int order) {
        auto& r = object(file).addComponent<SpriteRenderer>();
        r.gameObject().transform().setLocalPosition({at.x, at.y, 0});
        r.sprite = Sprite::load(std::string(kFixtures) + "/" + file);
        r.sortingOrder = order;
        return r;
    }
    // Sets nothing but the size, so the child keeps the default anchors and position of a
    // RectTransform; the pixel tests count on this centring it on the canvas.
    GameObject& uiChild(Canvas& canvas, const char* name, Vec2 size) {
        GameObject& o = object(name, &canvas.gameObject());
        o.addComponent<RectTransform>().sizeDelta = size;
        return o;
    }
    Color pixel(int x, int y) { return RenderService::instance()->pixel(x, y); }
    void draw() { RenderService::instance()->drawFrame(); }
    static AnimatorControllerPtr controller(const char* json) {
        LoadContext ctx;
        ctx.file = "test controller";
        return FieldCodec<AnimatorControllerPtr>::read(Json::parse(json), ctx);
    }
};

// Alpha is left out, so colours that differ in nothing else are near. Each other channel may
// differ by less than 0.05.
bool near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f && std::abs(a.b - b.b) < 0.05f;
}
constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1}, kGreen{0, 1, 0, 1};

// One unit is 72 pixels with an orthographic size of 5 on a 720-pixel-high picture.
TEST_F(PresentationTest, SpritesDrawAtTheirPositionsLowerPriorityFirst) {
    camera();
    SpriteRenderer& red = square("red.svg", {0, 0}, 0);
    SpriteRenderer& blue = square("blue.svg", {0.5f, 0}, 1);
    frames(1);
    draw();
    // Red is centred on column 640 and blue 0.5 * 72 = 36 pixels to the right, on 676; column 620
    // is left of the overlap and 700 right of it.
    EXPECT_TRUE(near(pixel(620, 360), kRed));
    EXPECT_TRUE(near(pixel(660, 360), kBlue));  // the overlap: blue has the higher priority
    EXPECT_TRUE(near(pixel(700, 360), kBlue));
    EXPECT_TRUE(near(pixel(560, 360), kWhite));
    EXPECT_TRUE(near(pixel(640, 300), kWhite));

    red.sortingOrder = 2;
    draw();
    EXPECT_TRUE(near(pixel(660, 360), kRed));
    blue.flipX = true;
    blue.color = {0, 0, 1, 0};
    draw();
    EXPECT_TRUE(near(pixel(700, 360), kWhite));
}

TEST_F(PresentationTest, ScreenToWorldAndBack) {
    Camera& cam = camera({2, 1});
    frames(1);
    const Vec3 centre = cam.screenToWorldPoint({640, 360, 0});
    EXPECT_NEAR(centre.x, 2, 1e-4);
    EXPECT_NEAR(centre.y, 1, 1e-4);
    const Vec3 corner = cam.screenToWorldPoint({1280, 720, 0});
    // Half the picture is 5 units high and 5 * 1280 / 720 = 8.89 wide, which puts the corner at
    // (10.89, 6) for a camera at (2, 1). Screen y grows upward here, whereas pixel() counts rows
    // from the top.
    EXPECT_NEAR(corner.x, 2 + 5 * 1280.0f / 720.0f, 1e-4);
    EXPECT_NEAR(corner.y, 6, 1e-4);
    const Vec3 back = cam.worldToScreenPoint(cam.screenToWorldPoint({100, 650, 0}));
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 650, 1e-3);
    EXPECT_EQ(Camera::main(), &cam);
}

TEST_F(PresentationTest, RadialFillAtHalfShowsOneSide) {
    camera();
    Canvas& canvas = object("UI").addComponent<Canvas>();
    GameObject& o = uiChild(canvas, "Fill", {200, 200});
    Image& image = o.addComponent<Image>();
    image.color = kGreen;
    image.type = ImageType::Filled;
    image.fillAmount = 0.5f;  // from the bottom, clockwise: the left half
    frames(1);
    draw();
    EXPECT_TRUE(near(pixel(600, 300), kGreen));
    EXPECT_TRUE(near(pixel(600, 420), kGreen));
    EXPECT_TRUE(near(pixel(680, 300), kWhite));
    EXPECT_TRUE(near(pixel(680, 420), kWhite));
    image.fillClockwise = false;
    draw();
    EXPECT_TRUE(near(pixel(600, 300), kWhite));
    EXPECT_TRUE(near(pixel(680, 420), kGreen));
}

TEST_F(PresentationTest, RichTextCharactersHaveTheirOwnAlpha) {
    camera();
    Canvas& canvas = object("UI").addComponent<Canvas>();
    GameObject& o = uiChild(canvas, "Label", {400, 200});
    RichTextLabel& label = o.addComponent<RichTextLabel>();
    label.color = {0, 0, 0, 1};
    label.fontSize = 120;
    label.setText("H <color=#ff0000>H</color>");
    label.forceMeshUpdate();
    ASSERT_EQ(label.characterCount(), 3);
    EXPECT_FALSE(label.characterInfo(1).isVisible);
    EXPECT_THROW(label.characterInfo(3), IndexOutOfRange);

    // Maps a character's box from label to picture coordinates: x counts from the left edge at
    // 440, y upward from the bottom edge at 460, so a box top of 150 becomes row 310. Every second
    // column is sampled, which makes the count a measure of ink, not an area.
    auto inkIn = [&](int index, Color ink) {
        const auto& ch = label.layout().characters()[static_cast<std::size_t>(index)];
        int count = 0;
        for (int y = static_cast<int>(360 + 100 - ch.max.y); y < static_cast<int>(360 + 100 - ch.min.y); ++y)
            for (int x = static_cast<int>(640 - 200 + ch.min.x); x < static_cast<int>(640 - 200 + ch.max.x); x += 2)
                if (near(pixel(x, y), ink)) ++count;
        return count;
    };
    frames(1);
    draw();
    EXPECT_GT(inkIn(0, {0, 0, 0, 1}), 20);
    EXPECT_GT(inkIn(2, kRed), 20);

    // Indexing colors has to reach the label's own storage, since updateVertexColors() is given
    // nothing. A character has four consecutive vertices from vertexIndex on, and index 2 is the
    // red H because the invisible space counts as character 1.
    auto colors = label.vertexColors();
    for (int k = 0; k < 4; ++k) colors[static_cast<std::size_t>(label.characterInfo(2).vertexIndex + k)].a = 0;
    draw();
    EXPECT_GT(inkIn(2, kRed), 20);  // not handed over yet
    label.updateVertexColors();
    draw();
    EXPECT_EQ(inkIn(2, kRed), 0);
    EXPECT_GT(inkIn(0, {0, 0, 0, 1}), 20);
}

TEST_F(PresentationTest, AnimationEventFiresOnceOnRealTimeWhileTheClockIsFrozen) {
    GameObject& o = object("Paper");
    probe(o, "paper");
    Animator& real = o.addComponent<Animator>();
    real.updateMode = AnimatorUpdateMode::UnscaledTime;
    real.controller = controller(R"({"states": [{"name": "Fold", "clip": {"length": 1,
        "tracks": [{"property": "position.x", "keys": [[0, 0], [1, 4]]}],
        "events": [{"time": 0.5, "function": "Poke"}]}}]})");
    GameObject& frozen = object("Frozen");
    probe(frozen, "frozen");
    Animator& game = frozen.addComponent<Animator>();
    game.controller = real.controller;

    Clock::setTimeScale(0);
    // 29 frames are 0.483 s, just short of the event at 0.5 s; two more bring the time to 0.517 s
    // and cross it.
    frames(29);
    EXPECT_TRUE(hookOrder("Poke").empty());
    frames(2);
    EXPECT_EQ(hookOrder("Poke"), std::vector<std::string>{"paper"});
    EXPECT_NEAR(o.transform().localPosition().x, 4 * 31.0f / 60, 0.01f);
    // Afterwards 151 frames have passed, about 2.5 s for a clip of 1 s: it must hold its last key
    // and not loop, or the event would appear again.
    frames(120);
    EXPECT_EQ(hookOrder("Poke"), std::vector<std::string>{"paper"});
    EXPECT_NEAR(o.transform().localPosition().x, 4, 1e-4);
    EXPECT_NEAR(frozen.transform().localPosition().x, 0, 1e-6);

    // Disabled, it stays where it is.
    real.Play("Fold");
    // Six frames take the replayed clip partway, so x is still moving when the animator is
    // disabled; a clip at its end would prove nothing.
    frames(6);
    real.setEnabled(false);
    const float x = o.transform().localPosition().x;
    frames(30);
    EXPECT_EQ(o.transform().localPosition().x, x);
}

TEST_F(PresentationTest, AlphaAndFillTracksDriveTheChildsImageUntilItIsRemoved) {
    GameObject& panel = object("Panel");
    GameObject& mark = object("Mark", &panel);
    Image& image = mark.addComponent<Image>();
    Animator& a = panel.addComponent<Animator>();
    a.controller = controller(R"({"states": [{"name": "Show", "clip": {"length": 1,
        "tracks": [{"path": "Mark", "property": "alpha", "keys": [[0, 0], [1, 1]]},
                   {"path": "Mark", "property": "fillAmount", "keys": [[0, 1], [1, 0]]}]}}]})");
    // 31 frames put the clip at 0.517 s: alpha is then 0.517 and the fill 0.483, both within the
    // tolerance of 0.02.
    frames(31);
    EXPECT_NEAR(image.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(image.fillAmount, 0.5f, 0.02f);

    image.destroy();
    // The clip still has 29 frames to run, so it plays on with the target of its tracks gone and
    // must log no error.
    frames(40);
    EXPECT_EQ(Log::errorCount(), 0);
    EXPECT_EQ(a.currentStateName(), "Show");
}

TEST_F(PresentationTest, TriggerFiresOneTransition) {
    Animator& a = object("Switch").addComponent<Animator>();
    a.controller = controller(R"({"parameters": [{"name": "Toggle", "type": "trigger"}, {"name": "Direction", "type": "int"}],
        "defaultState": "Off",
        "states": [{"name": "Off"}, {"name": "On"}, {"name": "Left"}],
        "transitions": [
          {"from": "Off", "to": "On", "conditions": [{"parameter": "Toggle", "mode": "If"}]},
          {"from": "On", "to": "Off", "conditions": [{"parameter": "Toggle", "mode": "If"}]},
          {"from": "Any", "to": "Left", "conditions": [{"parameter": "Direction", "mode": "Equals", "threshold": 1}]}]})");
    frames(1);
    EXPECT_EQ(a.currentStateName(), "Off");
    a.SetTrigger("Toggle");
    // Both transitions between Off and On wait for the same trigger. The first one has to use it
    // up, or the state would flip back and forth during these five frames.
    frames(5);
    EXPECT_EQ(a.currentStateName(), "On");
    EXPECT_FALSE(a.GetBool("Toggle"));
    a.SetTrigger("Toggle");
    frames(1);
    EXPECT_EQ(a.currentStateName(), "Off");
    a.SetInteger("Direction", 1);
    frames(3);
    EXPECT_EQ(a.currentStateName(), "Left");
    a.SetFloat("Missing", 1);  // logged, ignored
    EXPECT_FALSE(logLines.empty());
}

TEST_F(PresentationTest, ButtonCallsItsOperationOnPressAndReleaseOverIt) {
    // Presses in frame 1 and releases in frame 2 at the centre of the picture; it keeps no state,
    // so the frame number alone drives it.
    class Tap : public InputSource {
    public:
        void poll(Input& in, long frame) override {
            in.movePointer({640, 360});
            if (frame == 1) in.pressPointer();
            if (frame == 2) in.releasePointer();
        }
    };
    runtime->setInputSource(std::make_unique<Tap>());
    ASSERT_TRUE(runtime->loadSceneNow(0));
    Button& button = runtime->activeScene().find("/UI/Play")->requireComponent<Button>();
    frames(4);
    EXPECT_EQ(hookOrder("Poke"), std::vector<std::string>{"target"});
    button.interactable = false;
    runtime->setInputSource(std::make_unique<Tap>());
    frames(4);
    EXPECT_EQ(hookOrder("Poke"), std::vector<std::string>{"target"});

    EXPECT_FALSE(runtime->loadSceneNow(1));
    EXPECT_NE(logLines.back().find("Explode"), std::string::npos);
}

class AudioTest : public PresentationTest {
protected:
    // The span of the captured mix louder than silence, in seconds.
    double heard(AudioSource& s, int frameCount) {
        AudioService& audio = *AudioService::instance();
        audio.clearCapture();
        audio.setCapture(true);
        s.Play();
        frames(frameCount);
        const auto& mix = audio.captured();
        // first starts past the end, so a mix without a loud sample leaves it at mix.size() and
        // the result is exactly 0, which the silence test compares against.
        std::size_t first = mix.size(), last = 0;
        for (std::size_t i = 0; i < mix.size(); ++i)
            if (std::abs(mix[i]) > 0.01f) {
                first = std::min(first, i);
                last = i;
            }
        return first < mix.size() ? static_cast<double>(last - first) / audio.sampleRate() : 0;
    }
    AudioSource& tone(const char* group) {
        AudioSource& s = object("Source").addComponent<AudioSource>();
        // 22050 samples at 44100 per second make 0.5 s. The peak of 12000 out of 32767 is about
        // 0.37, far above the 0.01 that heard() takes as silence.
        std::vector<std::int16_t> samples(22050);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(12000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / 44100));
        s.clip = AudioClip::fromSamples(samples, 44100, "tone");
        s.outputAudioMixerGroup = {group};
        return s;
    }
};

TEST_F(AudioTest, PitchTwoEndsInHalfTheTime) {
    if (AudioService::instance()->output() != AudioService::Output::Loopback) GTEST_SKIP() << "no loopback device";
    AudioSource& s = tone("SFX");
    EXPECT_NEAR(heard(s, 60), 0.5, 0.02);
    EXPECT_FALSE(s.isPlaying());
    s.pitch = 2;
    EXPECT_NEAR(heard(s, 60), 0.25, 0.02);
}

TEST_F(AudioTest, MinusEightyDecibelsSilencesTheGroup) {
    if (AudioService::instance()->output() != AudioService::Output::Loopback) GTEST_SKIP() << "no loopback device";
    AudioSource& s = tone("BGM");
    AudioMixer& mixer = s.outputAudioMixerGroup.audioMixer();
    ASSERT_TRUE(mixer.setFloat("VolumeBGM", -80));
    // A level of -80 dB scales the amplitude by 0.0001, which brings the 0.37 peak to about
    // 0.00004, under the threshold of heard().
    EXPECT_EQ(heard(s, 40), 0);
    EXPECT_TRUE(mixer.setFloat("VolumeBGM", 0));
    EXPECT_GT(heard(s, 40), 0.4);
    EXPECT_TRUE(mixer.setFloat("VolumeSFX", -80));  // another group
    EXPECT_GT(heard(s, 40), 0.4);
    EXPECT_FALSE(mixer.setFloat("NoSuchParameter", 0));
}

TEST_F(AudioTest, WithoutADeviceSourcesFollowTheClock) {
    runtime->addService(AudioService::open(AudioService::Output::Silent));
    AudioSource& s = tone("SFX");
    s.pitch = 2;
    s.Play();
    // At pitch 2 the 0.5 s tone lasts 0.25 s or 15 frames: after 14 it still plays, after 16 it
    // has ended.
    frames(14);
    EXPECT_TRUE(s.isPlaying());
    frames(2);
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace crease::test
