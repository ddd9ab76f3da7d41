#pragma once

#include <map>

namespace gemfall {

// A map from a first key to an inner map from a second key to the value.
// Indexing by a missing first key inserts an empty inner map.
template <class T1, class T2, class T3>
class MultiKeyDictionary : public std::map<T1, std::map<T2, T3>> {
public:
    bool ContainsKey(const T1& key1, const T2& key2) const {
        const auto outer = this->find(key1);
        return outer != this->end() && outer->second.contains(key2);
    }
};

}  // namespace gemfall
