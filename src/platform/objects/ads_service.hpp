#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/engine_service.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Component;

// How a show request ended.
enum class ShowResult { Failed, Skipped, Finished };

// What the ads service tells the game. Calls come on the main thread, between frames.
class AdsListener {
public:
    virtual ~AdsListener() = default;
    virtual void onPlacementReady(std::string_view /*placementId*/) {}
    virtual void onAdsError(std::string_view /*message*/) {}
    virtual void onShowStarted(std::string_view /*placementId*/) {}
    virtual void onShowFinished(std::string_view placementId, ShowResult result) = 0;
};

// What plays the videos behind the service: a local card drawn by the game, or nothing.
class AdsProvider {
public:
    virtual ~AdsProvider() = default;
    // The placements that are ready once the service is initialised; an empty list is reported
    // as an error.
    virtual std::vector<std::string> initialize(std::string_view gameId) = 0;
    // Puts the placement on screen; false when it cannot be played.
    virtual bool begin(Runtime& runtime, std::string_view placementId) = 0;
    // One frame of the show on screen, before anything else of the frame sees the input;
    // the result once it has ended (and left the screen).
    virtual std::optional<ShowResult> update(Runtime& runtime) = 0;
};

// The game's ads service. Every show request gets exactly one finished report. Notifications
// wait in a queue and are handed out at the start of the next frame, so that no listener runs
// inside the call that asked for the show. Listeners are held by their component: one whose
// component is gone (its scene unloaded) is never called. The clock's interstitial hold is the
// client's to take, and it ends with the show in any case, so that the game cannot stay frozen
// after an interstitial whose client went with its scene.
class AdsService : public EngineService {
public:
    AdsService();
    ~AdsService() override;

    // Without a provider every show fails at once. A show asked for while another is on
    // screen fails too: the player sees one at a time.
    void setProvider(std::unique_ptr<AdsProvider> provider);
    void addListener(Component& owner, AdsListener& listener);
    void initialize(std::string_view gameId);
    void show(std::string_view placementId);
    // The placement on screen, empty when none.
    const std::string& showing() const { return showing_; }

    void frameBegin(Runtime& runtime) override;

private:
    enum class Kind { Ready, Error, Started, Finished };
    struct Note {
        Kind kind;
        std::string text;  // placement id or message
        ShowResult result = ShowResult::Failed;
    };
    struct Entry {
        Ref<Component> owner;
        AdsListener* listener;
    };

    void finish(ShowResult result);
    void deliver();

    std::unique_ptr<AdsProvider> provider_;
    std::vector<Entry> listeners_;
    std::vector<Note> queue_, delivering_;
    std::string showing_;
    bool initialized_ = false;
};

}  // namespace crease
