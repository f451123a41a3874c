#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/component.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/animation/animator_controller.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Image;
class SpriteRenderer;
class Tinted;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

template <>
struct FieldCodec<AnimatorUpdateMode> {
    static AnimatorUpdateMode read(const Json& j, const LoadContext& ctx);
};

// Plays an animator controller on its object: the current state's clip moves the properties of
// the object and its descendants, events call public operations of the object's components,
// and transitions follow the parameters. It advances after the per-frame hooks, on game time or
// (UnscaledTime) on real time; while disabled it stands still where it is.
class Animator : public Component {
public:
    static void describe(TypeBuilder<Animator>& t);
    ~Animator() override;
    void awake() override;
    // Binds the tracks when the scene starts, so that an animator enabled later (a decoration
    // started out of step) takes nothing from the heap in the frame it starts.
    void start() override { prepare(); }
    void onDestroy() override;

    // Parameters; a name the controller lacks is logged and ignored.
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    // Enters the named state from its start.
    void Play(const std::string& state);

    const std::string& currentStateName() const;
    // Seconds into the current state.
    float stateTime() const { return time_; }
    void advance(float dt);

    AnimatorControllerPtr controller;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;

private:
    // What one track drives. Colour, sprite and fill tracks drive a component of the target,
    // found once when the clip is bound; the pointers are that component's, valid while `part`
    // is alive.
    struct Binding {
        Ref<GameObject> target;
        Ref<Component> part;
        Tinted* tint = nullptr;
        SpriteRenderer* spriteRenderer = nullptr;
        Image* image = nullptr;
    };
    static Binding bind(GameObject* target, AnimatedProperty property);
    void prepare();
    int parameter(std::string_view name, const char* what) const;
    bool conditionsHold(const AnimatorController::Transition& t) const;
    void enter(int state);
    void apply(float time);
    void fireEvents(float from, float to);
    void callEvent(const AnimationClip::Event& e);

    // The controller the bindings were made for; held, so that no new controller can take its
    // address and pass for it.
    AnimatorControllerPtr prepared_;
    std::vector<float> values_;
    std::vector<std::vector<Binding>> bindings_;  // per state, per track
    int state_ = -1;
    float time_ = 0;
    bool atStart_ = true;
    int entered_ = 0;  // counts state entries, to see a change made by an event
};

}  // namespace crease
