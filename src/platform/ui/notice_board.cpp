/*
 * Queues short messages and draws them as one block of text in a panel that fits it. A notice
 * enters through show, which builds the board on demand; add then starts its countdown and update
 * removes it once the time runs out. Both rebuild the text through refresh when the set of notices
 * changes.
 */
#include "platform/ui/notice_board.hpp"

#include <algorithm>

#include "platform/base/log.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/text/text.hpp"
#include "platform/base/process_state.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

CREASE_COMPONENT(NoticeBoard, "NoticeBoard");

namespace {

std::vector<std::string> gShown;
Ref<NoticeBoard> gBoard;

const bool initialState = ProcessState::add([] {
    gShown.clear();
    gBoard.reset();
});

constexpr float kMaxWidth = 900;
// Keeps a fitted line from wrapping again.
constexpr float kSlack = 4;
constexpr float kLineHeight = 36;
constexpr float kMargin = 14;

// Above every scene's canvases.
constexpr std::int32_t kOnTop = 30000;

}  // namespace

void NoticeBoard::show(std::string text) noexcept {
    try {
        Log::line("notice: " + text);
        if (!Runtime::exists()) {
            gShown.push_back(std::move(text));
            return;
        }
        if (!gBoard.alive()) gBoard = Ref<NoticeBoard>(&make(Runtime::current().keptObjects()));
        gBoard->add(std::move(text));
    } catch (const std::exception& e) {
        Log::error(std::string("notice not shown: ") + e.what());
    }
}

NoticeBoard& NoticeBoard::make(Scene& kept) {
    GameObject& root = kept.createObject("Notices");
    root.addComponent<Canvas>().sortingOrder = kOnTop;
    GameObject& panelObject = kept.createObject("Panel", &root);
    auto& panel = panelObject.addComponent<RectTransform>();
    // Anchors and pivot at the top centre make the panel grow downwards from 12 units below the
    // edge.
    panel.anchorMin = panel.anchorMax = {0.5f, 1};
    panel.pivot = {0.5f, 1};
    panelObject.transform().setLocalPosition({0, -12, 0});
    auto& shade = panelObject.addComponent<Image>();
    shade.color = {0.1f, 0.09f, 0.08f, 0.88f};
    shade.raycastTarget = false;
    GameObject& textObject = kept.createObject("Text", &panelObject);
    auto& area = textObject.addComponent<RectTransform>();
    auto& text = textObject.addComponent<Text>();
    text.color = {1, 0.97f, 0.9f, 1};
    text.fontSize = 28;
    text.alignment = TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    auto& board = root.addComponent<NoticeBoard>();
    // refresh works through these references, so they must be set before the first add.
    board.text_ = Ref<Text>(&text);
    board.area_ = Ref<RectTransform>(&area);
    board.panel_ = Ref<RectTransform>(&panel);
    return board;
}

const std::vector<std::string>& NoticeBoard::shown() { return gShown; }

void NoticeBoard::add(std::string text) {
    // A repeated text leaves the lines as they are, so restarting its time needs no refresh.
    auto same = std::ranges::find(notices_, text, &Notice::text);
    if (same != notices_.end()) {
        same->secondsLeft = kShowSeconds;
        return;
    }
    gShown.push_back(text);
    notices_.push_back({std::move(text), kShowSeconds});
    // With three notices up, a fourth pushes out the oldest, whatever time it had left.
    if (notices_.size() > kMaxShown) notices_.erase(notices_.begin());
    refresh();
}

void NoticeBoard::update() {
    const float dt = runtime().clock().unscaledDeltaTime();
    const auto before = notices_.size();
    for (Notice& n : notices_) n.secondsLeft -= dt;
    std::erase_if(notices_, [](const Notice& n) { return n.secondsLeft <= 0; });
    if (notices_.size() != before) refresh();
}

void NoticeBoard::refresh() {
    // An empty board hides itself, and the next add shows it again through this same line.
    gameObject().setActive(!notices_.empty());
    std::string lines;
    for (const Notice& n : notices_) lines += (lines.empty() ? "" : "\n") + n.text;
    text_->setText(std::move(lines));
    if (notices_.empty()) return;
    // The panel fits the text, wrapped at the widest panel.
    area_->sizeDelta = {kMaxWidth - 2 * kMargin, kLineHeight};
    // The preferred size below must come from the new text at the full width, so the mesh is
    // brought up to date first.
    text_->forceMeshUpdate();
    const Vec2 fit = text_->layout().preferredSize();
    // A text measured 300 by 30 gets an area of 304 by 36 and a panel of 332 by 64.
    area_->sizeDelta = {std::min(kMaxWidth - 2 * kMargin, fit.x + kSlack), std::max(kLineHeight, fit.y)};
    panel_->sizeDelta = area_->sizeDelta + Vec2{2 * kMargin, 2 * kMargin};
}

}  // namespace crease
