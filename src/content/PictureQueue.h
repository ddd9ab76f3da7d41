#pragma once

#include <memory>

namespace gemfall {

class Texture;

// Paints the pictures drawn in code on threads of their own, in the order
// they were made, while the scene goes on being built: start-up does not wait
// for pictures it does not show yet. A picture wanted before its turn is
// painted by whoever wants it (Texture::Settle); one gone before its turn is
// skipped.
class PictureQueue {
public:
    // `texture` has a painter waiting (Texture::PaintLater).
    static void Add(const std::shared_ptr<Texture>& texture);
};

}  // namespace gemfall
