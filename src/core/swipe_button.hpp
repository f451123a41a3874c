#pragma once

#include "core/folding_script.hpp"
#include "core/swipe_detector.hpp"
#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

// Folds its sheet on every swipe, without the victory, pause and launcher checks of the
// sheet's own handler.
class SwipeButton : public Component {
public:
    Ref<FoldingScript> paperfolding;

    static void describe(TypeBuilder<SwipeButton>& t);
    void awake() override;
    void onDestroy() override;

private:
    void onSwipe(SwipeData data);
    Event<SwipeData>::Subscription swipe_;
};

}  // namespace crease
