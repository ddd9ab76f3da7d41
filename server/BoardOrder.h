#pragma once

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstdint>
#include <functional>
#include <utility>

namespace gemfall::server {

// The ranking order of one board kept in memory, so that a rank is found in
// logarithmic time instead of by counting the entries above it. An entry is
// its score and its reach number (unique over the store): score descending,
// then the earlier reach.
class BoardOrder {
public:
    void Insert(std::int64_t score, std::int64_t reached) { tree_.insert(Key(score, reached)); }
    void Erase(std::int64_t score, std::int64_t reached) { tree_.erase(Key(score, reached)); }
    // 1-based rank of an entry on the board.
    std::int64_t RankOf(std::int64_t score, std::int64_t reached) const {
        return static_cast<std::int64_t>(tree_.order_of_key(Key(score, reached))) + 1;
    }
    std::int64_t Size() const { return static_cast<std::int64_t>(tree_.size()); }

private:
    using OrderKey = std::pair<std::int64_t, std::int64_t>;

    static OrderKey Key(std::int64_t score, std::int64_t reached) { return {-score, reached}; }

    // An order-statistics tree: each node knows the size of its subtree.
    __gnu_pbds::tree<OrderKey, __gnu_pbds::null_type, std::less<OrderKey>, __gnu_pbds::rb_tree_tag,
                     __gnu_pbds::tree_order_statistics_node_update>
        tree_;
};

}  // namespace gemfall::server
