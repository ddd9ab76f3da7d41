#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gemfall {

// A map that iterates in insertion order: tables are walked in file order
// (the in-match level lookup depends on it) and looked up by key.
template <class Key, class Value>
class OrderedMap {
public:
    using Entry = std::pair<Key, Value>;

    // Files the value unless the key is already there (first wins); true when
    // it was filed.
    bool TryAdd(const Key& key, Value value) {
        if (index_.contains(key)) {
            return false;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
        return true;
    }

    // The value under `key`, made empty at the end when missing.
    Value& GetOrAdd(const Key& key) {
        const auto found = index_.find(key);
        if (found != index_.end()) {
            return entries_[found->second].second;
        }
        index_.emplace(key, entries_.size());
        return entries_.emplace_back(key, Value{}).second;
    }

    // Null when the key is not there.
    const Value* Find(const Key& key) const {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }
    bool Contains(const Key& key) const { return index_.contains(key); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<Key, std::size_t> index_;
};

}  // namespace gemfall
