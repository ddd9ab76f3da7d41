#pragma once

#include <unordered_map>
#include <vector>

namespace gemfall {

// A map whose values may become empty (a null handle or pointer) and can be
// swept of those.
template <class T, class K>
class ObjectPoolDictionary {
public:
    // Sets or overwrites.
    void Add(const T& key, const K& object) { dictObject[key] = object; }
    void Remove(const T& key) { dictObject.erase(key); }
    // The value, or an empty one.
    K Find(const T& key) const {
        const auto found = dictObject.find(key);
        return found == dictObject.end() ? K{} : found->second;
    }
    bool Contains(const T& key) const { return dictObject.contains(key); }
    bool ContainsObject(const K& object) const {
        for (const auto& [key, value] : dictObject) {
            if (value == object) {
                return true;
            }
        }
        return false;
    }
    // Removes the entries whose value is empty: the keys are collected first
    // and removed after, so the map is not changed while it is walked.
    void RefineNull() {
        std::vector<T> empty;
        for (const auto& [key, value] : dictObject) {
            if (!value) {
                empty.push_back(key);
            }
        }
        for (const T& key : empty) {
            dictObject.erase(key);
        }
    }
    int Count() const { return static_cast<int>(dictObject.size()); }
    std::vector<K> Values() const {
        std::vector<K> values;
        values.reserve(dictObject.size());
        for (const auto& [key, value] : dictObject) {
            values.push_back(value);
        }
        return values;
    }

private:
    std::unordered_map<T, K> dictObject;
};

}  // namespace gemfall
