/*
 * Runs one ad show at a time through the provider and reports its course to listeners by way of a
 * queue. Requests and results only add notes; frameBegin() first asks the provider whether the
 * show has ended and then delivers what has gathered, so a result is reported in the frame that
 * found it. showing_ is the shared state: it blocks a second show and decides whether the clock's
 * hold may end.
 */
#include "platform/objects/ads_service.hpp"

#include "platform/base/log.hpp"
#include "platform/objects/component.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/time/clock.hpp"

namespace crease {

AdsService::AdsService() = default;
AdsService::~AdsService() = default;

void AdsService::setProvider(std::unique_ptr<AdsProvider> provider) { provider_ = std::move(provider); }

void AdsService::addListener(Component& owner, AdsListener& listener) {
    // Adding the same owner and listener pair again changes nothing, so a notification is not
    // doubled.
    for (const Entry& e : listeners_)
        if (e.owner.refersTo(&owner) && e.listener == &listener) return;
    std::erase_if(listeners_, [](const Entry& e) { return !e.owner.alive(); });
    listeners_.push_back({Ref<Component>(owner), &listener});
}

void AdsService::initialize(std::string_view gameId) {
    initialized_ = true;
    std::vector<std::string> ready = provider_ ? provider_->initialize(gameId) : std::vector<std::string>{};
    if (ready.empty()) queue_.push_back({Kind::Error, "no ads can be shown", ShowResult::Failed});
    for (std::string& placement : ready)
        queue_.push_back({Kind::Ready, std::move(placement), ShowResult::Failed});
}

void AdsService::show(std::string_view placementId) {
    Log::debug("ads: show " + std::string(placementId));
    // The provider is asked last, so begin() is not called while a show is on screen or before
    // initialize(). A refusal is queued as a failed finish, with no start before it.
    if (!showing_.empty() || !initialized_ || !provider_ || !Runtime::exists() ||
        !provider_->begin(Runtime::current(), placementId)) {
        queue_.push_back({Kind::Finished, std::string(placementId), ShowResult::Failed});
        return;
    }
    showing_ = placementId;
    queue_.push_back({Kind::Started, showing_, ShowResult::Failed});
}

void AdsService::finish(ShowResult result) {
    // The note copies the placement id before showing_ is cleared.
    queue_.push_back({Kind::Finished, showing_, result});
    showing_.clear();
}

void AdsService::frameBegin(Runtime& runtime) {
    if (!showing_.empty() && provider_)
        if (std::optional<ShowResult> result = provider_->update(runtime)) finish(*result);
    deliver();
}

void AdsService::deliver() {
    // A listener may ask for another show while it is told of one; that lands in the next batch.
    delivering_.swap(queue_);
    for (const Note& note : delivering_) {
        // Indexed, because a callback may add a listener and move the vector's storage under an
        // iterator.
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            Component* owner = listeners_[i].owner.tryGet();
            if (owner == nullptr) continue;
            AdsListener* l = listeners_[i].listener;
            Runtime::invoke(*owner, "ads notification", [&] {
                switch (note.kind) {
                    case Kind::Ready:
                        l->onPlacementReady(note.text);
                        break;
                    case Kind::Error:
                        l->onAdsError(note.text);
                        break;
                    case Kind::Started:
                        l->onShowStarted(note.text);
                        break;
                    case Kind::Finished:
                        l->onShowFinished(note.text, note.result);
                        break;
                }
            });
        }
        // The hold stays if a show is on screen: either this note refuses a second request, or a
        // listener has just begun another show from its callback.
        if (note.kind == Kind::Finished && showing_.empty()) Clock::release(Clock::Hold::Interstitial);
    }
    delivering_.clear();
    std::erase_if(listeners_, [](const Entry& e) { return !e.owner.alive(); });
}

}  // namespace crease
