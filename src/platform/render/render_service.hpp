#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/engine_service.hpp"
#include "platform/base/math_types.hpp"
#include "platform/render/picture_parts.hpp"
#include "platform/render/render_device.hpp"
#include "platform/objects/ref.hpp"
#include "platform/ui/canvas.hpp"

namespace crease {

class Camera;
class Canvas;
class Graphic;
class Renderable;
struct LayerTrack;
class Texture;
struct PicturePart;

// Draws the scene every frame: the cameras in depth order (each with the world renderers and
// the canvases bound to it), then the screen-overlay canvases. A headless service draws on a
// software surface only for frames that are asked for (screenshots, explicit camera renders, or
// every frame when told to), so headless runs stay fast.
class RenderService : public EngineService {
public:
    // On a window's renderer; `logical` is the stage size in render units (letterboxed).
    static std::unique_ptr<RenderService> desktop(SDL_Window* window, SDL_Renderer* renderer, int width,
                                                  int height);
    // On a software surface of the given size.
    static std::unique_ptr<RenderService> headless(int width = 1280, int height = 720);
    ~RenderService() override;

    void frameBegin(Runtime&) override;
    void render(Runtime& runtime) override;
    void frameEnd(Runtime& runtime) override;

    // Draws the whole frame now, into the screen picture.
    void drawFrame();
    // A window's picture drawn at this share of the window's own resolution (at most 1) and
    // scaled up to it: the graphics quality setting.
    void setPictureScale(float scale);
    float pictureScale() const { return pictureScale_; }
    // Every frame drawn in its place in the frame, as a window's game draws them.
    void setDrawEveryFrame(bool every) { drawEveryFrame_ = every; }
    bool drawsEveryFrame() const { return drawEveryFrame_; }
    void renderCamera(Camera& camera);
    // One picture of a part of the camera's view into a render target.
    void renderCamera(Camera& camera, const Texture& target, const PicturePart& part);
    // A part of the camera's view drawn over the picture being drawn, for a picture of this
    // size, its background left out: what lies over a picture that a canvas shows.
    void drawPart(Camera& camera, const PicturePart& part, float width, float height);
    // Writes the screen picture of frame `frame` (1 = the first frame) to a PNG file.
    void requestScreenshot(std::filesystem::path file, long frame);
    bool screenshotWritten() const { return screenshotWritten_; }
    // The current screen picture; throws std::runtime_error if it cannot be read.
    void saveScreenshot(const std::filesystem::path& file);
    Color pixel(int x, int y);
    // The whole screen picture, row by row, as 0xAARRGGBB.
    void readPixels(std::vector<std::uint32_t>& out);

    // The cached layer of what does not move (on by default); off, every frame is drawn in full.
    void setLayerCaching(bool on) { layerCaching_ = on; }
    // How many times the layer was drawn, for tests and benchmarks.
    std::uint64_t layerDraws() const { return layerDraws_; }
    // How many times the still interface was laid over a copy of the layer.
    std::uint64_t interfaceLayerDraws() const { return interfaceLayerDraws_; }
    // How many times the layer was drawn again only where it changed.
    std::uint64_t layerMends() const { return layerMends_; }
    // How many frames mended the last one instead of copying the whole layer.
    std::uint64_t mendedFrames() const { return mendedFrames_; }

    RenderDevice& device() { return *device_; }
    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Window* window() const { return window_; }

private:
    RenderService() = default;
    // With a part: only its renderers over its background, and no canvas. With the interface:
    // the overlay canvases too, right after the camera's own.
    void drawCamera(Camera& camera, SDL_Texture* target, float w, float h, float rasterScale,
                    const PicturePart* part = nullptr, bool useLayer = false, bool withInterface = false);
    // Copies the layer to the screen, drawing it again first when its renderers changed; marks
    // the entries of the draw list it holds. The still part of the gathered interface is laid
    // over a copy of the layer, kept while neither changes.
    void drawLayer(const Camera& camera, const View& view, SDL_Texture* screen);
    // Draws over the layer the entries it does not hold. False when one of them drew on a place
    // of an entry above it in the layer, which the layer then lets go.
    bool drawOverLayer(const View& view);
    // The world drawn in full over the camera's background, with no layer.
    void drawWholeWorld(const Camera& camera, const View& view);
    // Every renderer that draws, in drawing order (a part tells later which of them it shows).
    void gatherDrawList();
    // The camera's canvases and the overlays, in drawing order, into the interface list.
    void gatherInterface(const Camera& camera, float w, float h);
    // The key of the still interface over the layer; marks the entries it holds. Entries that
    // stay out add where they drew to those of the draw list.
    std::uint64_t interfaceKey(std::size_t& held);
    // Draws the interface that is not in the layer, as drawOverLayer does the world; after a
    // world drawn in full (`whole`), all of it. False when the picture was drawn in full.
    bool drawInterfaceOverLayer(const Camera& camera, const View& view, bool whole);
    // Whether this frame mends the last one: when the screen still holds `picture` with the
    // same entries drawn over it, only what changed since is drawn again, with what lies over
    // the places it leaves and takes. Marks those entries and gathers the places to lay again.
    // After a layer mended (`layerMended`) its places are laid again too, and the entries that
    // left it are drawn over it.
    void planMend(SDL_Texture* picture, bool redrawn, bool layerMended);
    // The interface layer laid again at the places where the layer was mended.
    void mendInterfaceLayer();
    // Draws the layer again only where it changed, when the entries that left it and those that
    // joined it tell where: where the ones that left drew in it, and where the ones that joined
    // drew over it last. False when that cannot be told (an entry that joined without having
    // drawn over the layer, a change of order or of the view) or most of the picture changed:
    // the layer is then drawn in full.
    bool mendLayer(const View& view, Color background, std::uint64_t viewKey);
    // Notes what the layer holds, as drawn just now: which entries, with their keys and places.
    void noteLayerMembers(std::uint64_t viewKey);
    // Fills one place of the picture being drawn with `color`.
    void fillPlace(const SDL_Rect& place, Color color);
    // Copies the places of the last mend of the layer from one picture of the screen's size to another.
    void copyPlaces(SDL_Texture* from, SDL_Texture* to);
    static std::uint64_t viewKey(const View& view, Color background);
    // An entry's key over a layer of this view, as noted when it drew there.
    static std::uint64_t shownKey(std::uint64_t key, std::uint64_t viewKey);
    // A copy in memory of the layer picture shown last, so that a mended frame lays its places
    // with plain copies of rows: made when first needed (false when it cannot be read), kept
    // through the layer's mends and dropped when `picture` is drawn again whole.
    bool mirror(SDL_Texture* picture);
    void mirrorChanged(SDL_Texture* picture, bool whole);
    // Lays `picture` on the screen: in a mended frame only over the places that change.
    void showLayer(SDL_Texture* picture);
    // A place a mended frame lays again; past the room for them, their bounds.
    void addRestore(const SDL_Rect& place);
    // What a mended frame does when an entry drew outside the place it was expected in: the
    // whole picture laid again with every entry over it.
    void redrawOverWholeLayer(const View& view, float interfaceScale);
    void drawInterfaceEntry(Graphic& graphic, const UiNode& node);
    bool crossesInterface(const SDL_Rect& drawn, std::size_t from) const;
    // The key of the layer that the draw list makes, and how many entries it holds (each is
    // marked); `note` keeps each entry's key to tell whether it holds still. An entry joins
    // when it holds still and no entry below it that stays out has drawn where it draws. With
    // a part, what it leaves out is keyed as the layer last drew it.
    std::uint64_t layerKey(std::uint64_t viewKey, std::size_t& held, bool note,
                           const PicturePart* part = nullptr);
    // Starts a picture of a part of the view from the full draw list, which it leaves holding
    // only what the part shows: a copy of the layer, drawn again where the layer shows what
    // the part leaves out, when the layer holds the bottom of it, else cleared; returns how
    // many entries of the draw list that start drew.
    std::size_t partFromLayer(const View& view, SDL_Texture* target, const PicturePart& part);
    // Notes a drawn frame's key of a renderer or graphic, counting how long it has held.
    // A picture of the screen's size for a cached layer, made on first use.
    void makeLayerPicture(SDL_Texture*& picture, const char* what);
    static void noteKey(LayerTrack& t, std::uint64_t key, std::uint64_t frame);
    static bool heldLongEnough(const LayerTrack& t);
    // Notes where something drawn over the layer drew this frame; in a mended frame, false
    // when that lies outside where it was expected.
    bool noteMoved(LayerTrack& t, const SDL_Rect& drawn, const SDL_Rect& expected);
    // Draws one entry over the layer, noting where (`drawnAt`) and whether it failed; false when
    // a mended frame leaves it as the screen holds it (`redraw` false); `shown` is noted as its
    // shown key.
    template <class F>
    bool drawOverEntry(Component& c, LayerTrack& t, std::uint64_t shown, bool redraw,
                       const SDL_Rect& expected, SDL_Rect& drawnAt, F&& draw);
    // The layer is copied 1:1, so only where the screen's pixels are render units.
    bool layerFits() const;
    void drawOverlays(float w, float h);
    // Whether a canvas drawn over every camera hides the whole picture.
    bool overlaysHideCameras(float w, float h);
    void fillScreen(Color color);
    void updateRasterScale();
    SDL_Surface* readScreen();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;       // headless picture
    SDL_Texture* screenTarget_ = nullptr;  // a window's picture on a screenshot frame
    SDL_Texture* lowTarget_ = nullptr;     // a window's picture below its own resolution
    int lowWidth_ = 0, lowHeight_ = 0;
    float pictureScale_ = 1;
    std::unique_ptr<RenderDevice> device_;
    int width_ = 1280, height_ = 720;
    bool drawEveryFrame_ = false;
    bool layerCaching_ = true;
    static constexpr std::size_t kMostRestores = 64;
    SDL_Texture* layer_ = nullptr;
    std::uint64_t layerKey_ = 0;
    bool layerValid_ = false;
    // Something drawn over the layer crossed an entry above it that the layer holds.
    bool layerCrossed_ = false;
    std::uint64_t layerDraws_ = 0;
    std::uint64_t layerMends_ = 0;
    // What the layer holds, in drawing order: ids rather than pointers, as components may go
    // between frames, and where each drew in it.
    struct LayerMember {
        HandleTable::Id id;
        std::uint64_t key;
        SDL_Rect rect;
    };
    std::vector<LayerMember> members_;
    // What the last mend of the layer let go, and how many entries joined it then: all of them
    // drawn over the layer the frame before, unless `joinersWereMovers_` is false.
    std::array<LayerMember, 16> leavers_{};
    int leaverCount_ = 0;
    int joiners_ = 0;
    bool joinersWereMovers_ = false;
    const LayerMember* leaver(HandleTable::Id id) const;
    std::uint64_t layerViewKey_ = 0;
    // The places a mended layer draws again.
    std::array<SDL_Rect, kMostRestores> layerPlaces_{};
    std::vector<std::uint32_t> mirror_;
    SDL_Texture* mirrorOf_ = nullptr;
    int layerPlaceCount_ = 0;
    SDL_Texture* screenLayer_ = nullptr;  // the layer with the still interface over it
    SDL_Texture* scratch_ = nullptr;      // where the places of a mend are drawn
    std::uint64_t screenKey_ = 0;
    bool screenValid_ = false;
    std::uint64_t interfaceLayerDraws_ = 0;
    // A software picture that nothing else draws on keeps the last frame. When that frame was
    // a layer picture with entries drawn over it, the next one draws again only the entries
    // that changed and those over the places they leave and take: `screenShows_` is that
    // picture, `moversKey_` the entries over it, `restore_` the places laid again.
    bool mend_ = false;
    bool partial_ = false;
    bool strayed_ = false;
    SDL_Texture* screenShows_ = nullptr;
    SDL_Texture* heldPicture_ = nullptr;
    SDL_Texture* shownPicture_ = nullptr;
    std::uint64_t moversKey_ = 0;
    std::uint64_t uiMoversKey_ = 0;
    int worldMovers_ = 0;
    std::array<SDL_Rect, kMostRestores> restore_{};
    int restoreCount_ = 0;
    std::uint64_t mendedFrames_ = 0;
    std::uint64_t framesDrawn_ = 0;
    bool drawnThisFrame_ = false;

    std::filesystem::path screenshotFile_;
    long screenshotFrame_ = -1;
    bool screenshotWritten_ = false;

    // Lists gathered from the live components where they are used and emptied before that use
    // returns: a scene load between frames frees components, so no pointer to one is kept.
    // They keep their capacity, so drawing allocates nothing in steady frames.
    struct DrawEntry {
        std::int32_t order;
        float z;
        std::size_t index;
        Renderable* renderable;
        bool inLayer;
        // Its own key this frame, as the layer holds it.
        std::uint64_t key = 0;
        // In a mended frame: drawn again, and where it is expected to draw.
        bool redraw = true;
        SDL_Rect expected{0, 0, 0, 0};
    };
    std::vector<Camera*> cameras_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> cameraCanvases_;
    static bool drawsBefore(const DrawEntry& a, const DrawEntry& b);
    std::vector<DrawEntry> drawList_;
    // The interface over the layer camera when nothing else draws between them.
    struct UiEntry {
        Graphic* graphic;
        UiNode node;
        bool inLayer;
        bool redraw = true;
        SDL_Rect expected{0, 0, 0, 0};
    };
    std::vector<UiEntry> uiList_;
    std::vector<SDL_Rect> outsideRects_;
    PictureParts repaired_;
};

}  // namespace crease
