/*
 * Runs a state machine over animation clips. prepare() builds the parameter values and track
 * bindings for the current controller; advance() then takes at most one transition, moves time_
 * on, fires the events passed and writes the pose through apply(). values_ runs parallel to the
 * controller's parameters, and bindings_ to its states and their tracks. Events can call back into
 * this object, for instance through Play(), so entered_ counts state entries and lets the callers
 * notice.
 */
#include "platform/animation/animator.hpp"

#include <cmath>
#include <typeindex>

#include "platform/base/log.hpp"
#include "platform/ui/image.hpp"
#include "platform/objects/live_list.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/tinted.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

CREASE_COMPONENT(Animator, "Animator");

AnimatorUpdateMode FieldCodec<AnimatorUpdateMode>::read(const Json& j, const LoadContext& ctx) {
    std::string s = FieldCodec<std::string>::read(j, ctx);
    if (s == "Normal") return AnimatorUpdateMode::Normal;
    if (s == "UnscaledTime") return AnimatorUpdateMode::UnscaledTime;
    ctx.fail("unknown update mode '" + s + "' (Normal or UnscaledTime)");
}

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("updateMode", &Animator::updateMode)
        .field("speed", &Animator::speed)
        .operation("SetTrigger", &Animator::SetTrigger)
        .operation("ResetTrigger", &Animator::ResetTrigger);
}

// Both the destructor and onDestroy() take the animator off the live list, so the list does not
// keep a pointer to it past either one.
Animator::~Animator() { LiveList<Animator>::remove(this); }
void Animator::awake() { LiveList<Animator>::add(this); }
void Animator::onDestroy() { LiveList<Animator>::remove(this); }

// Does nothing until controller differs from the one last prepared, then rebuilds everything:
// parameters return to their defaults and the current state is dropped. Methods that write
// parameters or enter states call it first.
void Animator::prepare() {
    if (prepared_ == controller) return;
    prepared_ = controller;
    values_.clear();
    bindings_.clear();
    state_ = -1;
    if (!controller) return;
    for (const auto& p : controller->parameters) values_.push_back(p.defaultValue);
    for (const auto& s : controller->states) {
        std::vector<Binding> b;
        for (const auto& track : s.clip->tracks) {
            // The path is resolved once here, not every frame, so a child that appears later is
            // not picked up until the controller changes.
            GameObject* target = track.path.empty() ? &gameObject() : gameObject().find(track.path);
            // A binding is added even when the target was not found, since apply() looks bindings
            // up by track index.
            b.push_back(bind(target, track.property));
        }
        bindings_.push_back(std::move(b));
    }
}

// Looks up the component a track writes to. part refers to the same component as tint,
// spriteRenderer or image, and apply() asks it whether the component is alive before using those.
// Position, rotation, scale and active need only the target.
Animator::Binding Animator::bind(GameObject* target, AnimatedProperty property) {
    Binding b;
    if (target == nullptr) return b;
    b.target = Ref<GameObject>(target);
    using P = AnimatedProperty;
    switch (property) {
        case P::ColorR:
        case P::ColorG:
        case P::ColorB:
        case P::ColorA:
            // The first tintable component in the object's order receives the colour; others are
            // left alone.
            for (const auto& c : target->components())
                if (auto* tint = dynamic_cast<Tinted*>(c.get())) {
                    b.part = Ref<Component>(c.get());
                    b.tint = tint;
                    break;
                }
            break;
        case P::Sprite:
            // A SpriteRenderer wins over an Image when the object has both.
            if ((b.spriteRenderer = target->getComponent<SpriteRenderer>()))
                b.part = Ref<Component>(b.spriteRenderer);
            else if ((b.image = target->getComponent<Image>()))
                b.part = Ref<Component>(b.image);
            break;
        case P::FillAmount:
            if ((b.image = target->getComponent<Image>())) b.part = Ref<Component>(b.image);
            break;
        default:
            break;
    }
    return b;
}

// An unknown name is logged and gives -1, which makes the setters do nothing and the getters
// return zero.
int Animator::parameter(std::string_view name, const char* what) const {
    const int i = controller ? controller->parameterIndex(name) : -1;
    if (i < 0)
        Log::line(std::string(what) + ": animator on '" + gameObject().path() + "' has no parameter '" +
                  std::string(name) + "'");
    return i;
}

void Animator::SetFloat(const std::string& name, float value) {
    // Without this, a value set before the first advance() would be lost when that call resets the
    // parameters to their defaults.
    prepare();
    if (int i = parameter(name, "SetFloat"); i >= 0) values_[static_cast<std::size_t>(i)] = value;
}
void Animator::SetInteger(const std::string& name, int value) {
    prepare();
    if (int i = parameter(name, "SetInteger"); i >= 0)
        values_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}
void Animator::SetBool(const std::string& name, bool value) {
    prepare();
    if (int i = parameter(name, "SetBool"); i >= 0)
        values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}
// A trigger is stored like a bool; the difference is that advance() clears it when a transition
// uses it.
void Animator::SetTrigger(const std::string& name) { SetBool(name, true); }
void Animator::ResetTrigger(const std::string& name) { SetBool(name, false); }
float Animator::GetFloat(const std::string& name) const {
    // A const method cannot prepare, so until the present controller has been prepared the answer
    // is 0 and not the parameter's default.
    const int i = controller && prepared_ == controller ? parameter(name, "GetFloat") : -1;
    return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0;
}
int Animator::GetInteger(const std::string& name) const {
    return static_cast<int>(std::lround(GetFloat(name)));
}
bool Animator::GetBool(const std::string& name) const { return GetFloat(name) != 0; }

// Enters the state at once, without waiting for advance(), and restarts it from time 0 if it is
// already playing.
void Animator::Play(const std::string& state) {
    prepare();
    const int i = controller ? controller->stateIndex(state) : -1;
    if (i < 0) {
        Log::line("Play: animator on '" + gameObject().path() + "' has no state '" + state + "'");
        return;
    }
    enter(i);
}

const std::string& Animator::currentStateName() const {
    // Static, because the method returns a reference that must outlive the call.
    static const std::string none;
    if (!controller || state_ < 0 || prepared_ != controller) return none;
    return controller->states[static_cast<std::size_t>(state_)].name;
}

// Every condition must hold, and the exit time as well if there is one. A transition with neither
// holds immediately.
bool Animator::conditionsHold(const AnimatorController::Transition& t) const {
    using M = AnimatorController::Mode;
    for (const auto& c : t.conditions) {
        const float v = values_[static_cast<std::size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case M::If:
                ok = v != 0;
                break;
            case M::IfNot:
                ok = v == 0;
                break;
            case M::Greater:
                ok = v > c.threshold;
                break;
            case M::Less:
                ok = v < c.threshold;
                break;
            case M::Equals:
                // Both sides are rounded first, so 1.6 equals 2 here.
                ok = std::lround(v) == std::lround(c.threshold);
                break;
            case M::NotEqual:
                ok = std::lround(v) != std::lround(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    if (t.hasExitTime) {
        const AnimationClip& clip = *controller->states[static_cast<std::size_t>(state_)].clip;
        // exitTime is a fraction of the clip: 0.9 of a clip of length 2 is reached at 1.8. time_
        // is not wrapped for looping clips, so the test stays true in later passes.
        if (time_ < t.exitTime * clip.length) return false;
    }
    return true;
}

// Starts a state and shows its first pose straight away. atStart_ makes the next advance() include
// events at time 0. entered_ also rises when the same state is entered again, which comparing
// state_ would miss.
void Animator::enter(int state) {
    state_ = state;
    time_ = 0;
    atStart_ = true;
    ++entered_;
    apply(0);
}

// Plays one frame. A state entered here also receives this frame's dt, so it does not lose a frame
// to the change.
void Animator::advance(float dt) {
    prepare();
    if (!controller) return;
    if (state_ < 0) enter(controller->defaultState);

    // Any-state transitions first, then the current state's; one transition a frame.
    using PT = AnimatorController::ParameterType;
    for (int pass = 0; pass < 2; ++pass) {
        bool taken = false;
        for (const auto& t : controller->transitions) {
            // Here -1 stands for any state. Such a transition is skipped when its target is
            // already playing; otherwise a bool that stays true would restart the state every
            // frame.
            const bool fromHere = pass == 0 ? t.from == -1 && t.to != state_ : t.from == state_;
            if (!fromHere || !conditionsHold(t)) continue;
            // Only the triggers named by the transition taken are cleared, so one SetTrigger()
            // causes one change while unrelated triggers keep waiting.
            for (const auto& c : t.conditions)
                if (controller->parameters[static_cast<std::size_t>(c.parameter)].type == PT::Trigger)
                    values_[static_cast<std::size_t>(c.parameter)] = 0;
            enter(t.to);
            taken = true;
            break;
        }
        if (taken) break;
    }

    const auto& s = controller->states[static_cast<std::size_t>(state_)];
    const float from = time_;
    const bool start = atStart_;
    time_ += dt * speed * s.speed;
    atStart_ = false;
    const int entered = entered_;
    // At the start of a state -1 takes the place of 0, which lets events at time 0 through even
    // when dt is 0.
    fireEvents(start ? -1.0f : from, time_);
    // If an event entered a state, enter() has already applied its first pose, and the rest of
    // this frame's work belongs to the state that was left.
    if (entered == entered_) apply(time_);
}

// Fires the events in the span after from, up to and including to, so one that falls on a frame
// boundary is not fired twice. A frame in which time stands still or runs backwards fires none.
void Animator::fireEvents(float from, float to) {
    const AnimationClip& clip = *controller->states[static_cast<std::size_t>(state_)].clip;
    if (clip.events.empty() || to <= from) return;
    const int entered = entered_;
    // Returns false once an event has entered a state or disabled the animator; the remaining
    // events of this clip are then dropped.
    auto fire = [&](float a, float b, bool includeStart) {
        for (const auto& e : clip.events) {
            if ((includeStart ? e.time >= a : e.time > a) && e.time <= b) {
                Runtime::invoke(*this, "animation event", [&] { callEvent(e); });
                if (entered != entered_ || !isActiveAndEnabled()) return false;
            }
        }
        return true;
    };
    // time_ keeps growing past the end of a clip that does not loop, so an event placed later than
    // its length still fires.
    if (!clip.loop || clip.length <= 0) {
        fire(std::max(from, -1.0f), to, from < 0);
        return;
    }
    // A looping clip fires its events once per pass.
    const float L = clip.length;
    // Splits the span into passes. With L = 2, from 1.5 and to 4.5, it covers 1.5 to 2 in the
    // first pass, 0 to 2 in the second and 0 to 0.5 in the third, whose cycleStart is 4.
    double cycleStart = from < 0 ? 0 : std::floor(from / L) * L;
    float a = from < 0 ? 0 : from - static_cast<float>(cycleStart);
    bool includeStart = from < 0;
    // Limits one call to 1000 passes, so a very short clip with a large time step cannot hold up
    // the frame indefinitely.
    for (int guard = 0; guard < 1000; ++guard) {
        const float end = std::min(L, to - static_cast<float>(cycleStart));
        if (!fire(a, end, includeStart)) return;
        if (to - static_cast<float>(cycleStart) <= L) return;
        cycleStart += L;
        a = 0;
        includeStart = false;
        // Events at time 0 of the next pass fire as it starts; (0 - epsilon) keeps them in.
        if (!fire(-1e-6f, 0, true)) return;
    }
}

// Calls the operation on every component of this object that registers it, looked up by the
// component's runtime type. Components about to be destroyed are skipped, and finding no taker is
// an error.
void Animator::callEvent(const AnimationClip::Event& e) {
    bool called = false;
    for (const auto& c : gameObject().components()) {
        const ComponentType* type = Registry::find(std::type_index(typeid(*c)));
        if (type && type->operation(e.function) && !c->pendingDestroy()) {
            Registry::invoke(*c, e.function, e.argument);
            called = true;
        }
    }
    if (!called)
        throw MissingComponent("no component on '" + gameObject().path() + "' has the operation '" +
                               e.function + "'");
}

// Writes the current clip's values at the given time. A looping clip wraps, so time 5 with length
// 2 samples at 1; another clip holds its end pose, sampling at 2.
void Animator::apply(float time) {
    const auto& s = controller->states[static_cast<std::size_t>(state_)];
    const AnimationClip& clip = *s.clip;
    float t = time;
    if (clip.loop && clip.length > 0)
        t = std::fmod(time, clip.length);
    else
        t = std::min(time, clip.length);
    const auto& binds = bindings_[static_cast<std::size_t>(state_)];
    using P = AnimatedProperty;
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        GameObject* o = binds[i].target.tryGet();
        // Covers both a path that was not found and an object destroyed since; the other tracks
        // still play.
        if (o == nullptr) continue;
        const AnimationClip::Track& tr = clip.tracks[i];
        Transform& tf = o->transform();
        switch (tr.property) {
            case P::PositionX:
            case P::PositionY:
            case P::PositionZ: {
                // Reads the whole vector and replaces one coordinate, so the separate x, y and z
                // tracks do not undo one another and an axis without a track keeps its value.
                Vec3 p = tf.localPosition();
                (tr.property == P::PositionX ? p.x : tr.property == P::PositionY ? p.y : p.z) = tr.sample(t);
                tf.setLocalPosition(p);
                break;
            }
            case P::Rotation:
                tf.setLocalRotation(tr.sample(t));
                break;
            case P::ScaleX:
            case P::ScaleY: {
                Vec3 sc = tf.localScale();
                (tr.property == P::ScaleX ? sc.x : sc.y) = tr.sample(t);
                tf.setLocalScale(sc);
                break;
            }
            case P::Active: {
                const bool on = tr.sample(t) != 0;
                // Calls setActive() only on a change, not on every frame that repeats the same
                // state.
                if (o->activeSelf() != on) o->setActive(on);
                break;
            }
            case P::ColorR:
            case P::ColorG:
            case P::ColorB:
            case P::ColorA:
                if (binds[i].part.alive()) {
                    Color col = binds[i].tint->tint();
                    const float v = tr.sample(t);
                    (tr.property == P::ColorR   ? col.r
                     : tr.property == P::ColorG ? col.g
                     : tr.property == P::ColorB ? col.b
                                                : col.a) = v;
                    binds[i].tint->setTint(col);
                }
                break;
            case P::Sprite:
                if (!binds[i].part.alive()) break;
                // Sprites are not blended: keyAt() picks the latest key reached, and its picture
                // stays until the next one.
                if (binds[i].spriteRenderer)
                    binds[i].spriteRenderer->sprite = tr.keyAt(t).sprite;
                else
                    binds[i].image->sprite = tr.keyAt(t).sprite;
                break;
            case P::FillAmount:
                if (binds[i].part.alive()) binds[i].image->fillAmount = tr.sample(t);
                break;
        }
    }
}

}  // namespace crease
