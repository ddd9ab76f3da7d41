#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>

namespace gemfall {

struct Sprite;

// Pictures drawn in code: signed distances of simple shapes in a square of
// -1..1 with y up (negative inside), and a painter that turns a colour rule
// into a sprite. Every icon builder draws with these.
namespace PictureShapes {

// Colour of a point in a square of -1..1 with y up.
using Painter = std::function<glm::vec4(glm::vec2)>;

// A `size`×`size` sprite painted point by point, later: when it is first
// drawn or by the picture queue's threads, whichever comes first. The
// painter must depend on the point and its own copies alone.
std::shared_ptr<Sprite> Paint(int size, const Painter& painter);
// The same `width` × `height`, the square stretched to cover it.
std::shared_ptr<Sprite> Paint(int width, int height, const Painter& painter);

// Coverage of a shape from its signed distance, with an edge a pixel wide.
float Cover(float distance, float pixel);
float Disc(glm::vec2 p, glm::vec2 c, float r);
float Ring(glm::vec2 p, glm::vec2 c, float r, float width);
// A box of half size `half` with corners rounded by `round`.
float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float round);
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float width);
float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c);
// A five-pointed star, a point up: outer radius `r`, the notches at `inner`
// (0..1) of the way out.
float Star(glm::vec2 p, glm::vec2 c, float r, float inner);
// `p` turned by `degrees` about `c`, counter-clockwise: a shape drawn at
// Turn(p, c, a) shows turned clockwise by a.
glm::vec2 Turn(glm::vec2 p, glm::vec2 c, float degrees);
// A shape's colour where it covers, clear elsewhere.
glm::vec4 Ink(float distance, float pixel, glm::vec4 color = glm::vec4(1.0f));
// `top` blended over `bottom`.
glm::vec4 Over(glm::vec4 top, glm::vec4 bottom);

}  // namespace PictureShapes

}  // namespace gemfall
