#include "platform/render/render_service.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>

#include "platform/base/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/objects/live_list.hpp"
#include "platform/render/renderable.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/objects/scene.hpp"

namespace crease {

namespace {

// The sheet's colour where no camera draws.
constexpr Color kPaper{0.96f, 0.94f, 0.88f, 1};
constexpr Color kDesk{0.23f, 0.21f, 0.19f, 1};
// Drawn frames a renderer holds still before it joins the cached layer: a piece moved by the
// physics steps stands still in the frames that have no step, a few in a row on fast screens.
constexpr std::uint32_t kStillFrames = 8;
// A picture that leaves the layer soon after it joined (grass that boils every few frames) waits
// four times as long before it joins again, up to this many times: each join and each leave
// draws the layer again. One that stayed this many frames before it changed is settled again.
constexpr std::uint8_t kMostRestless = 3;
constexpr std::uint32_t kSettledFrames = 64;

// Stable and allocation-free (std::stable_sort takes a buffer each time); the lists are short.
template <class T, class Less>
void insertionSort(std::vector<T>& v, Less less) {
    for (std::size_t i = 1; i < v.size(); ++i)
        for (std::size_t k = i; k > 0 && less(v[k], v[k - 1]); --k) std::swap(v[k], v[k - 1]);
}

bool drawable(const Component& c) {
    const GameObject& o = c.gameObject();
    return c.enabled() && !c.pendingDestroy() && o.activeInHierarchy() && o.scene() && o.scene()->live();
}

// Empties a gathered list when its use ends, also when drawing throws.
template <class T>
class Gathered {
public:
    explicit Gathered(std::vector<T>& list) : list_(list) { list_.clear(); }
    ~Gathered() { list_.clear(); }
    Gathered(const Gathered&) = delete;
    Gathered& operator=(const Gathered&) = delete;

private:
    std::vector<T>& list_;
};

template <class T>
void gather(std::vector<T*>& out) {
    for (T* c : LiveList<T>::items())
        if (drawable(*c)) out.push_back(c);
}

}  // namespace

void RenderService::noteKey(LayerTrack& t, std::uint64_t key, std::uint64_t frame) {
    const bool same = t.seenFrame != 0 && t.seenKey == key;
    if (!same && t.heldFrames > 0)
        t.restless =
            t.heldFrames < kSettledFrames ? std::min<std::uint8_t>(t.restless + 1, kMostRestless) : 0;
    t.stillFrames = same ? t.stillFrames + 1 : 0;
    t.seenKey = key;
    t.seenFrame = frame;
}

bool RenderService::heldLongEnough(const LayerTrack& t) {
    return t.stillFrames >= kStillFrames << (2 * t.restless);
}

std::unique_ptr<RenderService> RenderService::desktop(SDL_Window* window, SDL_Renderer* renderer, int width,
                                                      int height) {
    std::unique_ptr<RenderService> r(new RenderService());
    r->window_ = window;
    r->renderer_ = renderer;
    r->width_ = width;
    r->height_ = height;
    r->drawEveryFrame_ = true;
    r->device_ = std::make_unique<RenderDevice>(renderer);
    return r;
}

std::unique_ptr<RenderService> RenderService::headless(int width, int height) {
    std::unique_ptr<RenderService> r(new RenderService());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (r->surface_ == nullptr)
        throw std::runtime_error(std::string("no picture surface: ") + SDL_GetError());
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (r->renderer_ == nullptr)
        throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
    r->width_ = width;
    r->height_ = height;
    r->device_ = std::make_unique<RenderDevice>(r->renderer_, r->surface_);
    return r;
}

RenderService::~RenderService() {
    if (lowTarget_) SDL_DestroyTexture(lowTarget_);
    if (layer_) SDL_DestroyTexture(layer_);
    if (screenLayer_) SDL_DestroyTexture(screenLayer_);
    if (scratch_) SDL_DestroyTexture(scratch_);
    device_.reset();
    if (surface_) {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
}

void RenderService::frameBegin(Runtime&) { drawnThisFrame_ = false; }

void RenderService::render(Runtime& runtime) {
    const bool shot = runtime.clock().frameCount() == screenshotFrame_ && !screenshotWritten_;
    // A window's screenshot frame is drawn into a picture of the stage's size first, so that
    // it is read without the window's scaling and bars, then shown.
    SDL_Texture* shotTarget = nullptr;
    if (shot && window_) {
        shotTarget =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
        if (shotTarget == nullptr) Log::error(std::string("screenshot picture not made: ") + SDL_GetError());
    }
    screenTarget_ = shotTarget;
    if (window_ && pictureScale_ < 1 && (drawEveryFrame_ || shot)) {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        const float fit = std::min(static_cast<float>(ow) / static_cast<float>(width_),
                                   static_cast<float>(oh) / static_cast<float>(height_)) *
                          pictureScale_;
        const int w = std::max(1, static_cast<int>(static_cast<float>(width_) * fit));
        const int h = std::max(1, static_cast<int>(static_cast<float>(height_) * fit));
        if (lowTarget_ == nullptr || w != lowWidth_ || h != lowHeight_) {
            if (lowTarget_) SDL_DestroyTexture(lowTarget_);
            lowTarget_ =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (lowTarget_) SDL_SetTextureScaleMode(lowTarget_, SDL_ScaleModeLinear);
            lowWidth_ = w;
            lowHeight_ = h;
        }
        if (lowTarget_) screenTarget_ = lowTarget_;
    }
    if (drawEveryFrame_ || shot) drawFrame();
    if (shot) {
        // The screenshot shows the picture as the player sees it, scaled up.
        if (shotTarget && screenTarget_ == lowTarget_) {
            SDL_SetRenderTarget(renderer_, shotTarget);
            SDL_RenderCopy(renderer_, lowTarget_, nullptr, nullptr);
            screenTarget_ = shotTarget;
        }
        try {
            saveScreenshot(screenshotFile_);
            screenshotWritten_ = true;
        } catch (const std::exception& e) {
            Log::error(std::string("screenshot not written: ") + e.what());
        }
    }
    if (screenTarget_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        const SDL_Color desk = toSdl(kDesk);
        SDL_SetRenderDrawColor(renderer_, desk.r, desk.g, desk.b, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, screenTarget_, nullptr, nullptr);
        screenTarget_ = nullptr;
    }
    if (shotTarget) SDL_DestroyTexture(shotTarget);
}

void RenderService::frameEnd(Runtime&) {
    if (window_ && drawnThisFrame_) SDL_RenderPresent(renderer_);
}

void RenderService::updateRasterScale() {
    if (window_ == nullptr) return;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const float sx = static_cast<float>(ow) / static_cast<float>(width_),
                sy = static_cast<float>(oh) / static_cast<float>(height_);
    device_->setRasterScale(std::max(0.25f, std::min(sx, sy)));
}

void RenderService::setPictureScale(float scale) { pictureScale_ = std::clamp(scale, 0.05f, 1.0f); }
bool RenderService::layerFits() const {
    if (surface_) return true;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    return ow == width_ && oh == height_ && device_->rasterScale() == 1;
}

void RenderService::drawFrame() {
    ++framesDrawn_;
    updateRasterScale();
    // A picture below the window's resolution is drawn at its own size, one pixel a unit.
    const bool low = screenTarget_ != nullptr && screenTarget_ == lowTarget_;
    if (low) device_->setRasterScale(1);
    const float pictureW = static_cast<float>(low ? lowWidth_ : width_);
    const float pictureH = static_cast<float>(low ? lowHeight_ : height_);
    const Gathered<Camera*> cameras(cameras_);
    gather(cameras_);
    insertionSort(cameras_, [](Camera* a, Camera* b) { return a->depth < b->depth; });

    for (Camera* cam : cameras_)
        if (cam->targetTexture)
            drawCamera(*cam, device_->target(*cam->targetTexture),
                       static_cast<float>(cam->targetTexture->width()),
                       static_cast<float>(cam->targetTexture->height()), 1);
    device_->flush();
    SDL_SetRenderTarget(renderer_, screenTarget_);
    // Letterbox bars in the colour of the desk the sheet lies on.
    if (window_ && screenTarget_ == nullptr) {
        const SDL_Color desk = toSdl(kDesk);
        SDL_SetRenderDrawColor(renderer_, desk.r, desk.g, desk.b, 255);
        SDL_RenderClear(renderer_);
    }
    // Under a picture that hides the whole screen (the sheet while it folds) the cameras draw
    // nothing that could be seen, and the screen keeps no picture of the layer to mend.
    bool interfaceInLayer = false;
    if (overlaysHideCameras(pictureW, pictureH)) {
        mend_ = false;
        heldPicture_ = nullptr;
        screenShows_ = nullptr;
    } else {
        bool cleared = false;
        for (Camera* cam : cameras_) cleared = cleared || (!cam->targetTexture && cam->clearBackground);
        if (!cleared) fillScreen(kPaper);
        // One camera keeps the layer: the first on the screen that draws its own background. The
        // layer is a picture at the window's resolution, so a half-resolution picture draws in full.
        // The interface joins it when the overlays follow that camera's own canvases straight away.
        const bool layered = layerCaching_ && !low && layerFits();
        Camera *layerCamera = nullptr, *lastOnScreen = nullptr;
        for (Camera* cam : cameras_)
            if (!cam->targetTexture) {
                if (layered && layerCamera == nullptr && cam->clearBackground) layerCamera = cam;
                lastOnScreen = cam;
            }
        interfaceInLayer = layerCamera != nullptr && layerCamera == lastOnScreen;
        Camera* firstOnScreen = nullptr;
        for (Camera* cam : cameras_)
            if (!cam->targetTexture && firstOnScreen == nullptr) firstOnScreen = cam;
        // Only the layer camera and its interface draw on a headless picture: it can be mended.
        mend_ = surface_ != nullptr && screenTarget_ == nullptr && interfaceInLayer &&
                layerCamera == firstOnScreen;
        heldPicture_ = mend_ ? screenShows_ : nullptr;
        screenShows_ = nullptr;
        for (Camera* cam : cameras_)
            if (!cam->targetTexture)
                drawCamera(*cam, nullptr, pictureW, pictureH, device_->rasterScale(), nullptr,
                           cam == layerCamera, interfaceInLayer && cam == layerCamera);
    }
    if (!interfaceInLayer) drawOverlays(pictureW, pictureH);
    device_->flush();
    drawnThisFrame_ = true;
}

void RenderService::renderCamera(Camera& camera) {
    if (camera.targetTexture) {
        drawCamera(camera, device_->target(*camera.targetTexture),
                   static_cast<float>(camera.targetTexture->width()),
                   static_cast<float>(camera.targetTexture->height()), 1);
    } else {
        screenShows_ = nullptr;
        drawCamera(camera, nullptr, static_cast<float>(width_), static_cast<float>(height_),
                   device_->rasterScale());
    }
    device_->flush();
    SDL_SetRenderTarget(renderer_, nullptr);
}

void RenderService::renderCamera(Camera& camera, const Texture& target, const PicturePart& part) {
    if (!target.isRenderTarget()) throw std::invalid_argument("'" + target.name() + "' is no render target");
    // Also taken while the frame is drawn: what was being drawn on goes on afterwards.
    device_->flush();
    SDL_Texture* was = SDL_GetRenderTarget(renderer_);
    const SDL_Rect touchedBefore = device_->touched();
    device_->resetTouched();
    drawCamera(camera, device_->target(target), static_cast<float>(target.width()),
               static_cast<float>(target.height()), 1, &part);
    device_->keepDrawnParts(target);
    device_->setTouched(touchedBefore);
    SDL_SetRenderTarget(renderer_, was);
}

bool RenderService::drawsBefore(const DrawEntry& a, const DrawEntry& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.index < b.index;
}

void RenderService::drawPart(Camera& camera, const PicturePart& part, float width, float height) {
    device_->flush();
    const View view = camera.view(width, height, device_->rasterScale());
    // Canvases draw once the cameras' draw lists are done, so the list is free here.
    const Gathered<DrawEntry> entries(drawList_);
    for (Renderable* r : LiveList<Renderable>::items())
        if (drawable(*r) && part.shows(part.context, *r))
            drawList_.push_back({r->sortingOrder, r->transform().position().z, drawList_.size(), r, false});
    std::sort(drawList_.begin(), drawList_.end(), &drawsBefore);
    for (const DrawEntry& e : drawList_) {
        Renderable& r = *e.renderable;
        Runtime::invoke(r, "render", [&] { r.draw(*device_, view); });
    }
    device_->flush();
}

void RenderService::drawCamera(Camera& camera, SDL_Texture* target, float w, float h, float rasterScale,
                               const PicturePart* part, bool useLayer, bool withInterface) {
    device_->flush();
    SDL_SetRenderTarget(renderer_, target ? target : screenTarget_);
    if (part) {
        // Cleared below, unless the layer already holds the bottom of the picture.
    } else if (useLayer) {
        // The layer holds the background.
    } else if (camera.clearBackground) {
        if (target)
            device_->begin(target, camera.backgroundColor);
        else
            fillScreen(camera.backgroundColor);
    }
    const View view = camera.view(w, h, rasterScale);
    // A picture of a part may be taken while the interface draws (the fold's), inside this
    // one: only the call that gathered the interface empties its list.
    std::optional<Gathered<UiEntry>> ui;
    if (withInterface) {
        ui.emplace(uiList_);
        const float saved = device_->rasterScale();
        device_->setRasterScale(rasterScale);
        gatherInterface(camera, w, h);
        device_->setRasterScale(saved);
    }

    {
        const Gathered<DrawEntry> entries(drawList_);
        // A part starts from every renderer, to tell what of the layer it can keep.
        gatherDrawList();
        if (useLayer) {
            strayed_ = false;
            SDL_Texture* screen = target ? target : screenTarget_;
            drawLayer(camera, view, screen);
            bool whole = !drawOverLayer(view);
            if (whole) {
                // The layer lets go of what an entry drawn over it crossed, and the picture is
                // laid again in full from it; past that, drawn whole.
                heldPicture_ = nullptr;
                strayed_ = false;
                drawLayer(camera, view, screen);
                whole = !drawOverLayer(view);
                if (whole) drawWholeWorld(camera, view);
            }
            bool drawnOver = !whole;
            if (withInterface) {
                const float saved = device_->rasterScale();
                device_->setRasterScale(rasterScale);
                drawnOver = drawInterfaceOverLayer(camera, view, whole) && !whole;
                device_->setRasterScale(saved);
            }
            if (drawnOver && strayed_) redrawOverWholeLayer(view, rasterScale);
            if (mend_ && drawnOver) screenShows_ = shownPicture_;
            partial_ = false;
        } else {
            const std::size_t fromLayer = part ? partFromLayer(view, target, *part) : 0;
            for (std::size_t i = fromLayer; i < drawList_.size(); ++i) {
                Renderable& r = *drawList_[i].renderable;
                Runtime::invoke(r, "render", [&] { r.draw(*device_, view); });
            }
        }
    }
    if (part || withInterface) {
        device_->flush();
        return;
    }

    const Gathered<Canvas*> canvases(cameraCanvases_);
    for (Canvas* canvas : LiveList<Canvas>::items())
        if (drawable(*canvas) && canvas->renderMode == CanvasMode::ScreenSpaceCamera &&
            canvas->worldCamera.refersTo(&camera))
            cameraCanvases_.push_back(canvas);
    insertionSort(cameraCanvases_, [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    const float saved = device_->rasterScale();
    device_->setRasterScale(rasterScale);
    for (Canvas* canvas : cameraCanvases_) canvas->draw(*device_, w, h);
    device_->setRasterScale(saved);
    device_->flush();
}

void RenderService::gatherDrawList() {
    for (Renderable* r : LiveList<Renderable>::items())
        if (drawable(*r))
            drawList_.push_back({r->sortingOrder, r->transform().position().z, drawList_.size(), r, false});
    std::sort(drawList_.begin(), drawList_.end(), &drawsBefore);
}

namespace {

// Pixels an entry that changed may stray from where it drew last, beyond the way it went then
// (a wobbling outline, the rounding of a turned star).
constexpr int kStray = 3;
// Places to lay or draw again that come this close are done as one: each has a cost of its own.
constexpr int kJoinGap = 8;

bool meets(const SDL_Rect& a, std::span<const SDL_Rect> others) {
    for (const SDL_Rect& o : others)
        if (SDL_HasIntersection(&a, &o)) return true;
    return false;
}

SDL_Rect joined(const SDL_Rect& a, const SDL_Rect& b) {
    if (SDL_RectEmpty(&a)) return b;
    if (SDL_RectEmpty(&b)) return a;
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

}  // namespace

std::uint64_t RenderService::viewKey(const View& view, Color background) {
    // Cameras draw every renderer alike, so the view stands for the camera: another camera
    // that sees the same may start its pictures from the layer.
    PictureKey key;
    key.add(view.center);
    key.add(view.halfWidth);
    key.add(view.halfHeight);
    key.add(view.width);
    key.add(view.height);
    key.add(view.rasterScale);
    key.add(background);
    return key.value();
}

std::uint64_t RenderService::shownKey(std::uint64_t key, std::uint64_t viewKey) {
    PictureKey shown;
    shown.add(key);
    shown.add(viewKey);
    return shown.value();
}

std::uint64_t RenderService::layerKey(std::uint64_t viewKey, std::size_t& held, bool note,
                                      const PicturePart* part) {
    PictureKey key;
    key.add(viewKey);
    held = 0;
    // Where the entries that stay out of the layer drew: one above them joins only elsewhere,
    // as the order between pictures that share no pixel does not change the screen.
    outsideRects_.clear();
    const SDL_Rect everywhere{INT_MIN / 4, INT_MIN / 4, INT_MAX / 2, INT_MAX / 2};
    for (DrawEntry& e : drawList_) {
        Renderable& r = *e.renderable;
        PictureKey own;
        own.add(r.handleId());
        own.add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(e.order)));
        own.add(e.z);
        const Affine2 m = r.transform().worldMatrix();
        for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) own.add(v);
        r.addPictureKey(own);
        e.key = own.value();
        const bool fresh = note && r.layer_.seenFrame != framesDrawn_;
        if (fresh) noteKey(r.layer_, own.value(), framesDrawn_);
        // What a part leaves out counts as the layer last drew it: only where it lay matters.
        const bool leftOut = part != nullptr && r.layer_.seenFrame != 0 && !part->shows(part->context, r);
        const SDL_Rect drawn = r.layer_.drawnKnown ? r.layer_.drawnRect : everywhere;
        e.inLayer = r.cacheable() && heldLongEnough(r.layer_) && !meets(drawn, outsideRects_);
        if (fresh) r.layer_.heldFrames = e.inLayer ? r.layer_.heldFrames + 1 : 0;
        if (e.inLayer) {
            key.add(leftOut ? r.layer_.seenKey : own.value());
            ++held;
        } else if (!SDL_RectEmpty(&drawn)) {
            outsideRects_.push_back(drawn);
        }
    }
    return key.value();
}

namespace {

// Draws one entry; false when it failed (the runtime has reported it and ended its step).
template <class F>
bool drawn(Component& c, F&& draw) {
    bool failed = false;
    Runtime::invoke(c, "render", [&] {
        try {
            draw();
        } catch (...) {
            failed = true;
            throw;
        }
    });
    return !failed;
}

// Draws one entry into a cached layer, noting where it drew.
template <class F>
bool drawnIntoLayer(RenderDevice& device, Component& c, LayerTrack& track, F&& draw) {
    device.resetTouched();
    const bool ok = drawn(c, std::forward<F>(draw));
    track.drawnRect = device.touched();
    track.drawnKnown = true;
    return ok;
}

}  // namespace

template <class F>
bool RenderService::drawOverEntry(Component& c, LayerTrack& t, std::uint64_t shown, bool redraw,
                                  const SDL_Rect& expected, SDL_Rect& drawnAt, F&& draw) {
    if (partial_ && !redraw) {
        // Left as the screen holds it, it keeps its run of moving frames.
        t.movedFrame = framesDrawn_;
        return false;
    }
    device_->resetTouched();
    t.drawFailed = !drawn(c, std::forward<F>(draw));
    drawnAt = device_->touched();
    t.shownKey = shown;
    strayed_ = !noteMoved(t, drawnAt, expected) || strayed_;
    return true;
}

void RenderService::noteLayerMembers(std::uint64_t viewKey) {
    members_.clear();
    // Room for every entry, so that one joining later takes nothing from the heap.
    members_.reserve(drawList_.size());
    for (const DrawEntry& e : drawList_)
        if (e.inLayer) members_.push_back({e.renderable->handleId(), e.key, e.renderable->layer_.drawnRect});
    layerViewKey_ = viewKey;
}

bool RenderService::mendLayer(const View& view, Color background, std::uint64_t viewKey) {
    if (!layerValid_ || viewKey != layerViewKey_) return false;
    layerPlaceCount_ = 0;
    leaverCount_ = 0;
    joiners_ = 0;
    joinersWereMovers_ = true;
    const auto leave = [this](const LayerMember& m) {
        if (leaverCount_ == static_cast<int>(leavers_.size())) {
            joinersWereMovers_ = false;
            return;
        }
        leavers_[static_cast<std::size_t>(leaverCount_++)] = m;
    };
    long long area = 0;
    const SDL_Rect all{0, 0, width_, height_};
    const auto place = [&](const SDL_Rect& drawn) {
        SDL_Rect r;
        if (!SDL_IntersectRect(&drawn, &all, &r)) return true;
        area += static_cast<long long>(r.w) * r.h;
        if (layerPlaceCount_ == static_cast<int>(layerPlaces_.size()))
            layerPlaceCount_ = joinNear(layerPlaces_, layerPlaceCount_, kJoinGap);
        if (layerPlaceCount_ == static_cast<int>(layerPlaces_.size())) return false;
        layerPlaces_[static_cast<std::size_t>(layerPlaceCount_++)] = r;
        return true;
    };
    // Members before `next` were met in the draw list or have left the layer.
    std::size_t next = 0;
    for (const DrawEntry& e : drawList_) {
        if (!e.inLayer) continue;
        const Renderable& r = *e.renderable;
        std::size_t k = next;
        while (k < members_.size() && members_[k].id != r.handleId()) ++k;
        if (k < members_.size()) {
            for (; next < k; ++next) {
                if (!place(members_[next].rect)) return false;
                leave(members_[next]);
            }
            next = k + 1;
            if (members_[k].key == e.key) continue;
            if (!place(members_[k].rect)) return false;
            // Changed in the layer: it was no mover the screen could tell.
            joinersWereMovers_ = false;
        } else {
            // One met before would have changed places with those it came after.
            for (std::size_t j = 0; j < next; ++j)
                if (members_[j].id == r.handleId()) return false;
        }
        // It joins: over the layer it drew at the same place, unless it never drew there as it is.
        const LayerTrack& t = r.layer_;
        if (t.drawFailed || t.shownKey != shownKey(e.key, viewKey) || !place(t.shownRect)) return false;
        ++joiners_;
        joinersWereMovers_ = joinersWereMovers_ && t.movedFrame + 1 == framesDrawn_;
    }
    for (; next < members_.size(); ++next) {
        if (!place(members_[next].rect)) return false;
        leave(members_[next]);
    }
    if (area * 2 > static_cast<long long>(width_) * height_) return false;
    layerPlaceCount_ = joinNear(layerPlaces_, layerPlaceCount_, kJoinGap);
    // The places are cleared and drawn again from the bottom, with every entry that draws there.
    // A clip would change how a scaled copy samples its picture, so the entries draw whole on a
    // picture of the layer's size, and only the places are copied from it.
    makeLayerPicture(scratch_, "mending");
    SDL_SetRenderTarget(renderer_, scratch_);
    for (int i = 0; i < layerPlaceCount_; ++i)
        fillPlace(layerPlaces_[static_cast<std::size_t>(i)], background);
    bool failed = false;
    for (const DrawEntry& e : drawList_) {
        if (!e.inLayer) continue;
        Renderable& r = *e.renderable;
        const LayerTrack& t = r.layer_;
        // One that joins draws where it drew over the layer.
        const SDL_Rect& where = t.shownKey == shownKey(e.key, viewKey) ? t.shownRect
                                : t.drawnKnown                         ? t.drawnRect
                                                                       : all;
        if (!meets(where, {layerPlaces_.data(), static_cast<std::size_t>(layerPlaceCount_)})) continue;
        failed |= !drawnIntoLayer(*device_, r, r.layer_, [&] { r.draw(*device_, view); });
    }
    copyPlaces(scratch_, layer_);
    layerValid_ = !failed;
    ++layerMends_;
    return true;
}

void RenderService::fillPlace(const SDL_Rect& place, Color color) {
    device_->flush();
    const SDL_Color c = toSdl(color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &place);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void RenderService::copyPlaces(SDL_Texture* from, SDL_Texture* to) {
    device_->flush();
    SDL_SetRenderTarget(renderer_, to);
    for (int i = 0; i < layerPlaceCount_; ++i) {
        const SDL_Rect& at = layerPlaces_[static_cast<std::size_t>(i)];
        SDL_RenderCopy(renderer_, from, &at, &at);
    }
}

void RenderService::makeLayerPicture(SDL_Texture*& picture, const char* what) {
    if (picture != nullptr) return;
    picture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (picture == nullptr)
        throw std::runtime_error(std::string("no ") + what + " picture: " + SDL_GetError());
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
}

void RenderService::drawLayer(const Camera& camera, const View& view, SDL_Texture* screen) {
    // Every entry's key is noted, so that one that stops moving joins the layer a few frames on.
    std::size_t held = 0;
    const std::uint64_t seen = viewKey(view, camera.backgroundColor);
    const std::uint64_t key = layerKey(seen, held, true);
    bool redrawn = false, mended = false;
    makeLayerPicture(layer_, "layer");
    if (!layerValid_ || layerCrossed_ || layerKey_ != key) {
        layerCrossed_ = false;
        device_->flush();
        SDL_SetRenderTarget(renderer_, layer_);
        mended = mendLayer(view, camera.backgroundColor, seen);
        if (!mended) {
            device_->begin(layer_, camera.backgroundColor);
            bool failed = false;
            for (const DrawEntry& e : drawList_) {
                if (!e.inLayer) continue;
                Renderable& r = *e.renderable;
                failed |= !drawnIntoLayer(*device_, r, r.layer_, [&] { r.draw(*device_, view); });
            }
            device_->flush();
            // A renderer that failed is tried again, and reported, each frame, as without a layer.
            layerValid_ = !failed;
            ++layerDraws_;
        }
        mirrorChanged(layer_, !mended);
        noteLayerMembers(seen);
        layerKey_ = key;
        redrawn = !mended;
        screenValid_ = screenValid_ && mended;
        SDL_SetRenderTarget(renderer_, screen);
    }
    const SDL_Rect all{0, 0, width_, height_};
    std::size_t interfaceHeld = 0;
    const std::uint64_t uiKey = interfaceKey(interfaceHeld);
    if (interfaceHeld == 0) {
        // The interface layer is laid again the next time it holds something.
        screenValid_ = screenValid_ && !mended;
        planMend(layer_, redrawn, mended);
        showLayer(layer_);
        return;
    }
    makeLayerPicture(screenLayer_, "interface layer");
    if (screenValid_ && screenKey_ == uiKey && mended) {
        mendInterfaceLayer();
        mirrorChanged(screenLayer_, false);
        SDL_SetRenderTarget(renderer_, screen);
    } else if (!screenValid_ || screenKey_ != uiKey) {
        mended = false;
        device_->flush();
        SDL_SetRenderTarget(renderer_, screenLayer_);
        SDL_RenderCopy(renderer_, layer_, nullptr, &all);
        bool failed = false;
        for (const UiEntry& e : uiList_) {
            if (!e.inLayer) continue;
            Graphic& g = *e.graphic;
            failed |= !drawnIntoLayer(*device_, g, g.layer_, [&] {
                g.drawUI(*device_, e.node);
                device_->flush();
            });
        }
        screenValid_ = !failed;
        screenKey_ = uiKey;
        ++interfaceLayerDraws_;
        mirrorChanged(screenLayer_, true);
        redrawn = true;
        SDL_SetRenderTarget(renderer_, screen);
    }
    planMend(screenLayer_, redrawn, mended);
    showLayer(screenLayer_);
}

void RenderService::mendInterfaceLayer() {
    makeLayerPicture(scratch_, "mending");
    copyPlaces(layer_, scratch_);
    const SDL_Rect all{0, 0, width_, height_};
    bool failed = false;
    for (const UiEntry& e : uiList_) {
        if (!e.inLayer) continue;
        Graphic& g = *e.graphic;
        const SDL_Rect& drew = g.layer_.drawnKnown ? g.layer_.drawnRect : all;
        if (!meets(drew, {layerPlaces_.data(), static_cast<std::size_t>(layerPlaceCount_)})) continue;
        failed |= !drawnIntoLayer(*device_, g, g.layer_, [&] {
            g.drawUI(*device_, e.node);
            device_->flush();
        });
    }
    copyPlaces(scratch_, screenLayer_);
    screenValid_ = !failed;
}

namespace {

bool within(const SDL_Rect& inner, const SDL_Rect& outer) {
    return SDL_RectEmpty(&inner) ||
           (inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
            inner.y + inner.h <= outer.y + outer.h);
}

}  // namespace

void RenderService::addRestore(const SDL_Rect& place) {
    if (SDL_RectEmpty(&place)) return;
    if (restoreCount_ == static_cast<int>(restore_.size()))
        restoreCount_ = joinNear(restore_, restoreCount_, kJoinGap);
    if (restoreCount_ == static_cast<int>(restore_.size())) {
        // Far more places than a frame has movers: lay their bounds.
        SDL_Rect all = place;
        for (const SDL_Rect& r : restore_) all = joined(all, r);
        restore_[0] = all;
        restoreCount_ = 1;
        return;
    }
    restore_[static_cast<std::size_t>(restoreCount_++)] = place;
}

const RenderService::LayerMember* RenderService::leaver(HandleTable::Id id) const {
    for (int i = 0; i < leaverCount_; ++i) {
        const LayerMember& m = leavers_[static_cast<std::size_t>(i)];
        if (m.id == id) return &m;
    }
    return nullptr;
}

void RenderService::planMend(SDL_Texture* picture, bool redrawn, bool layerMended) {
    PictureKey movers, uiMovers;
    int worldMovers = 0, leaversOver = 0;
    // After the layer was mended, the movers are the last frame's, less those that joined the
    // layer, and those that left it: then the last frame's are all known, and what they drew.
    bool known = layerMended && joinersWereMovers_;
    for (const DrawEntry& e : drawList_) {
        if (e.inLayer) continue;
        movers.add(e.renderable->handleId());
        ++worldMovers;
        if (!known) continue;
        const bool left = leaver(e.renderable->handleId()) != nullptr;
        leaversOver += left;
        known = left || e.renderable->layer_.movedFrame + 1 == framesDrawn_;
    }
    for (const UiEntry& e : uiList_)
        if (!e.inLayer) uiMovers.add(e.graphic->handleId());
    const bool sameUi = uiMovers.value() == uiMoversKey_;
    const bool sameMovers = sameUi && (movers.value() == moversKey_ ||
                                       (known && worldMovers == worldMovers_ - joiners_ + leaversOver));
    moversKey_ = movers.value();
    uiMoversKey_ = uiMovers.value();
    worldMovers_ = worldMovers;
    partial_ = mend_ && !redrawn && heldPicture_ == picture && sameMovers;
    restoreCount_ = 0;
    if (!partial_) return;
    ++mendedFrames_;
    if (layerMended)
        for (int i = 0; i < layerPlaceCount_; ++i) addRestore(layerPlaces_[static_cast<std::size_t>(i)]);
    // An entry whose key holds its whole picture and did not change is still on the screen.
    const auto expect = [this](const LayerTrack& t, bool cacheable, bool& redraw, SDL_Rect& expected) {
        redraw = !cacheable || t.stillFrames == 0 || t.drawFailed;
        expected = t.shownRect;
        if (redraw && !SDL_RectEmpty(&t.shownRect)) {
            // Each edge as far on again as it went last time (a slime that rolls, a fill that
            // grows), or back where it was (a star that pulses).
            const SDL_Rect& a = t.shownRect;
            const SDL_Rect& b = SDL_RectEmpty(&t.shownBefore) ? a : t.shownBefore;
            const int x0 = std::min({a.x, b.x, 2 * a.x - b.x}), y0 = std::min({a.y, b.y, 2 * a.y - b.y});
            const int ax1 = a.x + a.w, ay1 = a.y + a.h, bx1 = b.x + b.w, by1 = b.y + b.h;
            const int x1 = std::max({ax1, bx1, 2 * ax1 - bx1}), y1 = std::max({ay1, by1, 2 * ay1 - by1});
            expected = {x0 - kStray, y0 - kStray, x1 - x0 + 2 * kStray, y1 - y0 + 2 * kStray};
            addRestore(t.shownRect);
            addRestore(expected);
        }
    };
    for (DrawEntry& e : drawList_) {
        if (e.inLayer) continue;
        if (const LayerMember* m = layerMended ? leaver(e.renderable->handleId()) : nullptr) {
            // It left the layer where it drew in it, and is drawn again over it there.
            e.redraw = true;
            e.expected = {m->rect.x - kStray, m->rect.y - kStray, m->rect.w + 2 * kStray,
                          m->rect.h + 2 * kStray};
            addRestore(e.expected);
            continue;
        }
        expect(e.renderable->layer_, e.renderable->cacheable(), e.redraw, e.expected);
    }
    for (UiEntry& e : uiList_)
        if (!e.inLayer) expect(e.graphic->layer_, e.graphic->cacheable(), e.redraw, e.expected);
    // What lies over a place laid again is drawn again, and its own place laid too.
    for (bool more = true; more;) {
        restoreCount_ = joinNear(restore_, restoreCount_, kJoinGap);
        more = false;
        const auto join = [&](bool inLayer, bool& redraw, const SDL_Rect& expected) {
            const std::span<const SDL_Rect> places(restore_.data(), static_cast<std::size_t>(restoreCount_));
            if (inLayer || redraw || !meets(expected, places)) return;
            redraw = true;
            addRestore(expected);
            more = true;
        };
        for (DrawEntry& e : drawList_) join(e.inLayer, e.redraw, e.expected);
        for (UiEntry& e : uiList_) join(e.inLayer, e.redraw, e.expected);
    }
}

void RenderService::mirrorChanged(SDL_Texture* picture, bool whole) {
    if (mirrorOf_ != picture) return;
    if (whole) {
        mirrorOf_ = nullptr;
        return;
    }
    // Read while `picture` is the render target, as after its mend.
    device_->flush();
    for (int i = 0; i < layerPlaceCount_; ++i) {
        const SDL_Rect& at = layerPlaces_[static_cast<std::size_t>(i)];
        if (SDL_RenderReadPixels(renderer_, &at, SDL_PIXELFORMAT_ARGB8888,
                                 &mirror_[static_cast<std::size_t>(at.y) * static_cast<std::size_t>(width_) +
                                          static_cast<std::size_t>(at.x)],
                                 width_ * 4) != 0) {
            mirrorOf_ = nullptr;
            return;
        }
    }
}

bool RenderService::mirror(SDL_Texture* picture) {
    if (mirrorOf_ == picture) return true;
    mirror_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    device_->flush();
    SDL_Texture* was = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, picture);
    const bool read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, mirror_.data(), width_ * 4) == 0;
    SDL_SetRenderTarget(renderer_, was);
    mirrorOf_ = read ? picture : nullptr;
    return read;
}

void RenderService::showLayer(SDL_Texture* picture) {
    const SDL_Rect all{0, 0, width_, height_};
    if (partial_ && surface_ != nullptr && mirror(picture)) {
        // Laid from the picture's copy in memory straight into the screen's pixels: the software
        // renderer's own copy of a place costs several times a plain copy of its rows.
        device_->flush();
        SDL_RenderFlush(renderer_);
        SDL_Rect screen{0, 0, surface_->w, surface_->h};
        for (int i = 0; i < restoreCount_; ++i) {
            SDL_Rect part;
            if (!SDL_IntersectRect(&restore_[static_cast<std::size_t>(i)], &screen, &part)) continue;
            for (int y = part.y; y < part.y + part.h; ++y) {
                const std::uint32_t* from =
                    &mirror_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                             static_cast<std::size_t>(part.x)];
                std::memcpy(static_cast<Uint8*>(surface_->pixels) +
                                static_cast<std::ptrdiff_t>(y) * surface_->pitch +
                                static_cast<std::ptrdiff_t>(part.x) * 4,
                            from, static_cast<std::size_t>(part.w) * 4);
            }
        }
    } else if (partial_) {
        for (int i = 0; i < restoreCount_; ++i) {
            SDL_Rect part;
            if (SDL_IntersectRect(&restore_[static_cast<std::size_t>(i)], &all, &part))
                SDL_RenderCopy(renderer_, picture, &part, &part);
        }
    } else {
        SDL_RenderCopy(renderer_, picture, nullptr, &all);
    }
    shownPicture_ = picture;
}

void RenderService::redrawOverWholeLayer(const View& view, float interfaceScale) {
    partial_ = false;
    device_->flush();
    const SDL_Rect all{0, 0, width_, height_};
    SDL_RenderCopy(renderer_, shownPicture_, nullptr, &all);
    SDL_Rect drawnAt;
    for (const DrawEntry& e : drawList_) {
        if (e.inLayer) continue;
        Renderable& r = *e.renderable;
        drawOverEntry(r, r.layer_, shownKey(e.key, layerViewKey_), true, all, drawnAt,
                      [&] { r.draw(*device_, view); });
    }
    const float saved = device_->rasterScale();
    device_->setRasterScale(interfaceScale);
    for (const UiEntry& e : uiList_) {
        if (e.inLayer) continue;
        Graphic& g = *e.graphic;
        drawOverEntry(g, g.layer_, 0, true, all, drawnAt, [&] { g.drawUI(*device_, e.node); });
    }
    device_->setRasterScale(saved);
}

void RenderService::gatherInterface(const Camera& camera, float w, float h) {
    const auto add = [this, w, h](Canvas& canvas) {
        canvas.visit(w, h, [this](GameObject& object, const UiNode& node) {
            for (const auto& c : object.components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (g == nullptr || !g->enabled() || g->pendingDestroy()) continue;
                uiList_.push_back({g, node, false});
            }
        });
    };
    {
        const Gathered<Canvas*> canvases(cameraCanvases_);
        for (Canvas* canvas : LiveList<Canvas>::items())
            if (drawable(*canvas) && canvas->renderMode == CanvasMode::ScreenSpaceCamera &&
                canvas->worldCamera.refersTo(&camera))
                cameraCanvases_.push_back(canvas);
        insertionSort(cameraCanvases_,
                      [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
        for (Canvas* canvas : cameraCanvases_) add(*canvas);
    }
    const Gathered<Canvas*> overlays(canvases_);
    gather(canvases_);
    insertionSort(canvases_, [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases_)
        if (canvas->renderMode == CanvasMode::ScreenSpaceOverlay || !canvas->worldCamera.alive() ||
            !drawable(canvas->worldCamera.get()))
            add(*canvas);
}

std::uint64_t RenderService::interfaceKey(std::size_t& held) {
    PictureKey key;
    key.add(device_->rasterScale());
    held = 0;
    const SDL_Rect everywhere{INT_MIN / 4, INT_MIN / 4, INT_MAX / 2, INT_MAX / 2};
    for (UiEntry& e : uiList_) {
        Graphic& g = *e.graphic;
        PictureKey own;
        own.add(g.handleId());
        const Affine2& m = e.node.toPixels;
        for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) own.add(v);
        own.add(e.node.size);
        own.add(e.node.pivot);
        g.addPictureKey(own);
        const bool fresh = g.layer_.seenFrame != framesDrawn_;
        if (fresh) noteKey(g.layer_, own.value(), framesDrawn_);
        const SDL_Rect drawn = g.layer_.drawnKnown ? g.layer_.drawnRect : everywhere;
        e.inLayer = g.cacheable() && heldLongEnough(g.layer_) && !meets(drawn, outsideRects_);
        if (fresh) g.layer_.heldFrames = e.inLayer ? g.layer_.heldFrames + 1 : 0;
        if (e.inLayer) {
            key.add(own.value());
            ++held;
        } else if (!SDL_RectEmpty(&drawn)) {
            outsideRects_.push_back(drawn);
        }
    }
    return key.value();
}

bool RenderService::crossesInterface(const SDL_Rect& drawn, std::size_t from) const {
    for (std::size_t k = from; k < uiList_.size(); ++k)
        if (uiList_[k].inLayer && SDL_HasIntersection(&drawn, &uiList_[k].graphic->layer_.drawnRect))
            return true;
    return false;
}

void RenderService::drawInterfaceEntry(Graphic& graphic, const UiNode& node) {
    Runtime::invoke(graphic, "render", [&] { graphic.drawUI(*device_, node); });
}

bool RenderService::drawInterfaceOverLayer(const Camera& camera, const View& view, bool whole) {
    if (whole) {
        for (const UiEntry& e : uiList_) drawInterfaceEntry(*e.graphic, e.node);
        return false;
    }
    bool crossed = false;
    for (std::size_t i = 0; i < uiList_.size(); ++i) {
        const UiEntry& e = uiList_[i];
        if (e.inLayer) continue;
        Graphic& g = *e.graphic;
        SDL_Rect drawn;
        if (!drawOverEntry(g, g.layer_, 0, e.redraw, e.expected, drawn, [&] { g.drawUI(*device_, e.node); }))
            continue;
        crossed = crossed || crossesInterface(drawn, i + 1);
    }
    if (!crossed) return true;
    // The interface over the layer is laid again next frame without the entries it crossed.
    screenValid_ = false;
    fillScreen(camera.backgroundColor);
    for (const DrawEntry& e : drawList_) {
        Renderable& r = *e.renderable;
        Runtime::invoke(r, "render", [&] { r.draw(*device_, view); });
    }
    for (const UiEntry& e : uiList_) drawInterfaceEntry(*e.graphic, e.node);
    return false;
}

bool RenderService::noteMoved(LayerTrack& t, const SDL_Rect& drawn, const SDL_Rect& expected) {
    // A run of moving frames gathers where it goes, so that the layer keeps clear of it.
    t.drawnRect = t.drawnKnown && t.movedFrame + 1 >= framesDrawn_ ? joined(t.drawnRect, drawn) : drawn;
    t.drawnKnown = true;
    t.movedFrame = framesDrawn_;
    if (t.shownFrame != framesDrawn_) t.shownBefore = t.shownRect;
    t.shownRect = drawn;
    t.shownFrame = framesDrawn_;
    return !partial_ || within(drawn, expected);
}

bool RenderService::drawOverLayer(const View& view) {
    bool crossed = false;
    for (std::size_t i = 0; i < drawList_.size(); ++i) {
        DrawEntry& e = drawList_[i];
        if (e.inLayer) continue;
        Renderable& r = *e.renderable;
        SDL_Rect drawn;
        if (!drawOverEntry(r, r.layer_, shownKey(e.key, layerViewKey_), e.redraw, e.expected, drawn,
                           [&] { r.draw(*device_, view); }))
            continue;
        for (std::size_t k = i + 1; k < drawList_.size() && !crossed; ++k) {
            const DrawEntry& above = drawList_[k];
            crossed = above.inLayer && SDL_HasIntersection(&drawn, &above.renderable->layer_.drawnRect);
        }
        crossed = crossed || crossesInterface(drawn, 0);
    }
    layerCrossed_ = layerCrossed_ || crossed;
    return !crossed;
}

void RenderService::drawWholeWorld(const Camera& camera, const View& view) {
    fillScreen(camera.backgroundColor);
    for (const DrawEntry& e : drawList_) {
        Renderable& r = *e.renderable;
        Runtime::invoke(r, "render", [&] { r.draw(*device_, view); });
    }
}

std::size_t RenderService::partFromLayer(const View& view, SDL_Texture* target, const PicturePart& part) {
    // The same looks over the same background as the layer was drawn: the picture starts as a
    // copy of it, drawn again where the layer shows renderers that the part leaves out. That
    // holds while what the part shows of the layer lies below the rest it shows, drawn above.
    std::size_t held = 0;
    const bool layerHolds = layerCaching_ && layerValid_ && layer_ != nullptr &&
                            layerKey(viewKey(view, part.background), held, false, &part) == layerKey_ &&
                            held > 0;
    repaired_.clear();
    std::size_t kept = 0, fromLayer = 0;
    bool above = false, usable = layerHolds;
    for (const DrawEntry& e : drawList_) {
        if (!part.shows(part.context, *e.renderable)) {
            if (e.inLayer) repaired_.add(e.renderable->layer_.drawnRect);
            continue;
        }
        usable = usable && !(e.inLayer && above);
        above = above || !e.inLayer;
        fromLayer += e.inLayer;
        drawList_[kept++] = e;
    }
    drawList_.resize(kept);
    if (!usable || fromLayer == 0) {
        device_->begin(target, part.background);
        return 0;
    }
    device_->copyOpaque(layer_, SDL_FRect{0, 0, view.width, view.height});
    for (const SDL_Rect& r : repaired_.rects()) {
        device_->flush();
        SDL_RenderSetClipRect(renderer_, &r);
        fillPlace(r, part.background);
        for (std::size_t i = 0; i < fromLayer; ++i) {
            Renderable& renderer = *drawList_[i].renderable;
            Runtime::invoke(renderer, "render", [&] { renderer.draw(*device_, view); });
        }
        device_->flush();
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    return fromLayer;
}

void RenderService::fillScreen(Color color) {
    const SDL_Color c = toSdl(color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_Rect all{0, 0, width_, height_};
    SDL_RenderFillRect(renderer_, &all);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

namespace {

// A camera canvas without its camera draws as an overlay.
bool drawsOverCameras(const Canvas& canvas) {
    return canvas.renderMode == CanvasMode::ScreenSpaceOverlay || !canvas.worldCamera.alive() ||
           !drawable(canvas.worldCamera.get());
}

}  // namespace

bool RenderService::overlaysHideCameras(float w, float h) {
    const Gathered<Canvas*> canvases(canvases_);
    gather(canvases_);
    return std::any_of(canvases_.begin(), canvases_.end(),
                       [&](Canvas* c) { return drawsOverCameras(*c) && c->hidesAllBelow(w, h); });
}

void RenderService::drawOverlays(float w, float h) {
    const Gathered<Canvas*> canvases(canvases_);
    gather(canvases_);
    insertionSort(canvases_, [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases_)
        if (drawsOverCameras(*canvas)) canvas->draw(*device_, w, h);
}

void RenderService::requestScreenshot(std::filesystem::path file, long frame) {
    screenshotFile_ = std::move(file);
    screenshotFrame_ = frame;
    screenshotWritten_ = false;
}

SDL_Surface* RenderService::readScreen() {
    device_->flush();
    SDL_SetRenderTarget(renderer_, screenTarget_);
    SDL_RenderFlush(renderer_);
    if (window_ && screenTarget_ == nullptr)
        throw std::runtime_error("the window's picture is only kept on screenshot frames");
    const int w = width_, h = height_;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shot == nullptr) throw std::runtime_error(SDL_GetError());
    if (surface_) {
        SDL_BlitSurface(surface_, nullptr, shot, nullptr);
    } else if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                    shot->pitch) != 0) {
        SDL_FreeSurface(shot);
        throw std::runtime_error(SDL_GetError());
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    // The screen is opaque; a software renderer's blends of plain colour leave its alpha a
    // little short of full, which a picture of it must not keep.
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * shot->pitch);
        for (int x = 0; x < w; ++x) row[x] |= 0xff000000u;
    }
    return shot;
}

void RenderService::saveScreenshot(const std::filesystem::path& file) {
    SDL_Surface* shot = readScreen();
    const int rc = IMG_SavePNG(shot, file.string().c_str());
    SDL_FreeSurface(shot);
    if (rc != 0) throw std::runtime_error("cannot write '" + file.string() + "': " + IMG_GetError());
}

void RenderService::readPixels(std::vector<std::uint32_t>& out) {
    SDL_Surface* shot = readScreen();
    out.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y)
        std::memcpy(
            out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
            static_cast<const std::uint8_t*>(shot->pixels) + static_cast<std::ptrdiff_t>(y) * shot->pitch,
            static_cast<std::size_t>(width_) * 4);
    SDL_FreeSurface(shot);
}

Color RenderService::pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside the picture");
    auto colour = [](Uint32 v) {
        return Color{static_cast<float>((v >> 16) & 255) / 255, static_cast<float>((v >> 8) & 255) / 255,
                     static_cast<float>(v & 255) / 255, static_cast<float>((v >> 24) & 255) / 255};
    };
    auto at = [x, y](const SDL_Surface* s) {
        return static_cast<const Uint32*>(
            s->pixels)[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch / 4) +
                       static_cast<std::size_t>(x)];
    };
    if (surface_) {
        device_->flush();
        SDL_RenderFlush(renderer_);
        return colour(at(surface_));
    }
    SDL_Surface* shot = readScreen();
    const Uint32 v = at(shot);
    SDL_FreeSurface(shot);
    return colour(v);
}

}  // namespace crease
