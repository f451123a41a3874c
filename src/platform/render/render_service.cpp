#include "platform/render/render_service.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <stdexcept>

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
    r->device_ = std::make_unique<RenderDevice>(r->renderer_);
    return r;
}

RenderService::~RenderService() {
    if (lowTarget_) SDL_DestroyTexture(lowTarget_);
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

void RenderService::drawFrame() {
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
    bool cleared = false;
    for (Camera* cam : cameras_) cleared = cleared || (!cam->targetTexture && cam->clearBackground);
    if (!cleared) fillScreen(kPaper);
    for (Camera* cam : cameras_)
        if (!cam->targetTexture) drawCamera(*cam, nullptr, pictureW, pictureH, device_->rasterScale());
    drawOverlays(pictureW, pictureH);
    device_->flush();
    drawnThisFrame_ = true;
}

void RenderService::renderCamera(Camera& camera) {
    if (camera.targetTexture) {
        drawCamera(camera, device_->target(*camera.targetTexture),
                   static_cast<float>(camera.targetTexture->width()),
                   static_cast<float>(camera.targetTexture->height()), 1);
    } else {
        drawCamera(camera, nullptr, static_cast<float>(width_), static_cast<float>(height_),
                   device_->rasterScale());
    }
    device_->flush();
    SDL_SetRenderTarget(renderer_, nullptr);
}

void RenderService::renderCamera(Camera& camera, const Texture& target, const PicturePart& part) {
    if (!target.isRenderTarget()) throw std::invalid_argument("'" + target.name() + "' is no render target");
    drawCamera(camera, device_->target(target), static_cast<float>(target.width()),
               static_cast<float>(target.height()), 1, &part);
    SDL_SetRenderTarget(renderer_, nullptr);
}

void RenderService::drawCamera(Camera& camera, SDL_Texture* target, float w, float h, float rasterScale,
                               const PicturePart* part) {
    device_->flush();
    SDL_SetRenderTarget(renderer_, target ? target : screenTarget_);
    if (part) {
        device_->begin(target, part->background);
    } else if (camera.clearBackground) {
        if (target)
            device_->begin(target, camera.backgroundColor);
        else
            fillScreen(camera.backgroundColor);
    }
    const View view = camera.view(w, h, rasterScale);

    {
        const Gathered<DrawEntry> entries(drawList_);
        for (Renderable* r : LiveList<Renderable>::items())
            if (drawable(*r) && (part == nullptr || part->shows(part->context, *r)))
                drawList_.push_back({r->sortingOrder, r->transform().position().z, drawList_.size(), r});
        std::sort(drawList_.begin(), drawList_.end(), [](const DrawEntry& a, const DrawEntry& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;
            return a.index < b.index;
        });
        for (const DrawEntry& e : drawList_)
            Runtime::invoke(*e.renderable, "render", [&] { e.renderable->draw(*device_, view); });
    }
    if (part) {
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

void RenderService::fillScreen(Color color) {
    const SDL_Color c = toSdl(color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_Rect all{0, 0, width_, height_};
    SDL_RenderFillRect(renderer_, &all);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void RenderService::drawOverlays(float w, float h) {
    const Gathered<Canvas*> canvases(canvases_);
    gather(canvases_);
    insertionSort(canvases_, [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases_) {
        // A camera canvas without its camera draws as an overlay.
        const bool overlay = canvas->renderMode == CanvasMode::ScreenSpaceOverlay ||
                             !canvas->worldCamera.alive() || !drawable(canvas->worldCamera.get());
        if (overlay) canvas->draw(*device_, w, h);
    }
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
    return shot;
}

void RenderService::saveScreenshot(const std::filesystem::path& file) {
    SDL_Surface* shot = readScreen();
    const int rc = IMG_SavePNG(shot, file.string().c_str());
    SDL_FreeSurface(shot);
    if (rc != 0) throw std::runtime_error("cannot write '" + file.string() + "': " + IMG_GetError());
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
