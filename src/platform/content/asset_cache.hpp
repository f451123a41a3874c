#pragma once

#include <map>
#include <utility>

namespace crease {

// Every asset cache of the process, so that tests, benchmarks and a later hot reload can drop
// them all at once. Assets still in use stay alive through their shared pointers; whatever
// caches the drawn or played form of an asset keys it by the asset's id, not its address.
class AssetCaches {
public:
    static void clearAll();

protected:
    AssetCaches();
    ~AssetCaches();
    AssetCaches(const AssetCaches&) = delete;
    AssetCaches& operator=(const AssetCaches&) = delete;
    virtual void clear() = 0;
};

// Loaded assets by key: the same file (and settings) gives the same asset.
template <class Key, class Value>
class AssetCache final : public AssetCaches {
public:
    const Value& put(const Key& key, Value value) {
        return map_.insert_or_assign(key, std::move(value)).first->second;
    }
    const Value* find(const Key& key) const {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }
    std::size_t size() const { return map_.size(); }
    void clear() override { map_.clear(); }

private:
    std::map<Key, Value> map_;
};

}  // namespace crease
