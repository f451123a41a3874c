#include "platform/content/asset_cache.hpp"

#include <algorithm>
#include <vector>

namespace crease {
namespace {

// Made on first use and never destroyed, so that caches ending at exit can still leave it.
std::vector<AssetCaches*>& caches() {
    static auto* all = new std::vector<AssetCaches*>();
    return *all;
}

}  // namespace

AssetCaches::AssetCaches() { caches().push_back(this); }

AssetCaches::~AssetCaches() { std::erase(caches(), this); }

void AssetCaches::clearAll() {
    for (AssetCaches* c : caches()) c->clear();
}

}  // namespace crease
