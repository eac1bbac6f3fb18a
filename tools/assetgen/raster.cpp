/*
 * Paints shapes in software onto a grid of float pixels that is ss times finer than the picture in
 * each direction, and saves the result as PNG. Shapes take logical coordinates; Shade walks the
 * fine pixels they may touch, each shape tests the pixel centre, and Blend lays the colour over
 * what is there. The tests are plain yes or no, so smooth edges come only from the averaging in
 * Downsample. Noise and Vignette alter what is already painted and so belong after the shapes they
 * should affect.
 */
#include "raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fb::assetgen {

// Alpha is interpolated along with the colour. The factor t is not clamped, so callers keep it
// between 0 and 1.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// White takes over the alpha of c, so the opacity stays as it was. Lightening a channel of 0.5 by
// 0.5 gives 0.75.
Color Lighten(const Color& c, float t) { return Mix(c, Color{1, 1, 1, c.a}, t); }
Color Darken(const Color& c, float t) { return Mix(c, Color{0, 0, 0, c.a}, t); }

// The pixel count is computed from the members sw_ and sh_, so the class must declare both before
// px_. A 480 x 600 canvas with ss 2 stores 960 x 1200 pixels.
Canvas::Canvas(int w, int h, int ss) : w_(w), h_(h), ss_(ss), sw_(w * ss), sh_(h * ss), px_(size_t(sw_) * sh_) {
    Clear({0, 0, 0, 0});
}

void Canvas::Clear(Color c) { std::fill(px_.begin(), px_.end(), c); }

// Source-over blending with colours not premultiplied by alpha. Half-opaque white over opaque
// black gives 0.5 with alpha 1. Pixels outside the canvas are dropped, which lets shapes overhang
// the edges.
void Canvas::Blend(int px, int py, const Color& c) {
    if (px < 0 || py < 0 || px >= sw_ || py >= sh_ || c.a <= 0) return;
    Color& d = px_[size_t(py) * sw_ + px];
    float a = c.a + d.a * (1 - c.a);
    // The divisions below need a positive alpha.
    if (a <= 0) {
        d = {0, 0, 0, 0};
        return;
    }
    d.r = (c.r * c.a + d.r * d.a * (1 - c.a)) / a;
    d.g = (c.g * c.a + d.g * d.a * (1 - c.a)) / a;
    d.b = (c.b * c.a + d.b * d.a * (1 - c.a)) / a;
    d.a = a;
}

// Runs `coverage(x, y) -> alpha factor` over the storage pixels of a logical bounding box.
template <class F>
void Canvas::Shade(float x0, float y0, float x1, float y1, F&& coverage) {
    // The box is rounded outwards and clipped to the canvas. It may be too large but must not be
    // too small, since the callback does the exact test.
    int sx0 = std::max(0, int(std::floor(x0 * ss_))), sy0 = std::max(0, int(std::floor(y0 * ss_)));
    int sx1 = std::min(sw_, int(std::ceil(x1 * ss_)) + 1), sy1 = std::min(sh_, int(std::ceil(y1 * ss_)) + 1);
    for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx) {
            // Takes the centre of the fine pixel, so with ss 2 index 3 lies at 1.75. The callback
            // gets the index for Blend and the centre for its test, and does the blending itself.
            float x = (sx + 0.5f) / ss_, y = (sy + 0.5f) / ss_;
            coverage(sx, sy, x, y);
        }
}

void Canvas::FillRect(float x, float y, float w, float h, Color c) {
    Shade(x, y, x + w, y + h, [&](int sx, int sy, float px, float py) {
        // The right and lower edges are excluded, so adjoining translucent rectangles do not both
        // paint the shared edge.
        if (px >= x && px < x + w && py >= y && py < y + h) Blend(sx, sy, c);
    });
}

// Measures to the rectangle shrunk by r on each side, then subtracts r. For a 100 x 100 box at the
// origin with r 20, the point (5, 5) is about 21.2 from (20, 20), so it lies 1.2 outside.
static float RoundRectDistance(float px, float py, float x, float y, float w, float h, float r) {
    float cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
    float dx = px - cx, dy = py - cy;
    return std::sqrt(dx * dx + dy * dy) - r;  // < 0 inside
}

void Canvas::FillRoundRect(float x, float y, float w, float h, float radius, Color c) {
    // A radius above half a side would give std::clamp a lower bound above its upper one.
    radius = std::min({radius, w / 2, h / 2});
    Shade(x, y, x + w, y + h, [&](int sx, int sy, float px, float py) {
        if (RoundRectDistance(px, py, x, y, w, h, radius) <= 0) Blend(sx, sy, c);
    });
}

void Canvas::StrokeRoundRect(float x, float y, float w, float h, float radius, float width, Color c) {
    radius = std::min({radius, w / 2, h / 2});
    Shade(x - width, y - width, x + w + width, y + h + width, [&](int sx, int sy, float px, float py) {
        float d = RoundRectDistance(px, py, x, y, w, h, radius);
        // The stroke straddles the outline. Deep inside, the distance stays at -radius, so a
        // radius of at most half the width would fill the interior too.
        if (std::fabs(d) <= width / 2) Blend(sx, sy, c);
    });
}

void Canvas::VerticalGradient(float x, float y, float w, float h, Color top, Color bottom) {
    Shade(x, y, x + w, y + h, [&](int sx, int sy, float px, float py) {
        if (px >= x && px < x + w && py >= y && py < y + h) Blend(sx, sy, Mix(top, bottom, (py - y) / h));
    });
}

void Canvas::RadialGlow(float cx, float cy, float radius, Color inner, Color outer) {
    Shade(cx - radius, cy - radius, cx + radius, cy + radius, [&](int sx, int sy, float px, float py) {
        float d = std::hypot(px - cx, py - cy) / radius;
        if (d < 1) {
            // Squaring keeps the centre strong: halfway out, the colour is still three quarters
            // inner.
            float t = d * d;
            Blend(sx, sy, Mix(inner, outer, t));
        }
    });
}

void Canvas::FillCircle(float cx, float cy, float r, Color c) { FillEllipse(cx, cy, r, r, 0, c); }

void Canvas::StrokeCircle(float cx, float cy, float r, float width, Color c) {
    float o = r + width;
    Shade(cx - o, cy - o, cx + o, cy + o, [&](int sx, int sy, float px, float py) {
        if (std::fabs(std::hypot(px - cx, py - cy) - r) <= width / 2) Blend(sx, sy, c);
    });
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, float angle, Color c) {
    // A square box on the larger radius holds the ellipse at any angle.
    float m = std::max(rx, ry);
    float ca = std::cos(angle), sa = std::sin(angle);
    Shade(cx - m, cy - m, cx + m, cy + m, [&](int sx, int sy, float px, float py) {
        float dx = px - cx, dy = py - cy;
        // Turns the offset back into the ellipse's own axes. As y grows downwards, a positive
        // angle turns it clockwise on screen.
        float u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
        if ((u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1) Blend(sx, sy, c);
    });
}

void Canvas::FillPolygon(const std::vector<Point>& pts, Color c) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (auto& p : pts) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    Shade(x0, y0, x1, y1, [&](int sx, int sy, float px, float py) {
        bool inside = false;  // even-odd rule
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Point &a = pts[i], &b = pts[j];
            // Counts the edges crossed to the right of the point. The first test skips horizontal
            // edges, so the division is never by zero.
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        if (inside) Blend(sx, sy, c);
    });
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, Color c) {
    float hw = width / 2;
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    Shade(std::min(x0, x1) - hw, std::min(y0, y1) - hw, std::max(x0, x1) + hw, std::max(y0, y1) + hw,
          [&](int sx, int sy, float px, float py) {
              // Finds the nearest point on the segment. Clamping t gives round ends reaching half
              // a width beyond, and a line of no length becomes a dot.
              float t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0;
              if (std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= hw) Blend(sx, sy, c);
          });
}

void Canvas::Noise(float amount, uint32_t seed) {
    // The + 1 keeps seed 0 from giving state 0, from which the xorshift below would never move.
    uint32_t s = seed * 2654435761u + 1;
    for (auto& p : px_) {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        // One offset serves all three channels, so brightness varies by up to half of amount
        // either way. Averaging later softens the grain.
        float n = ((s & 0xffff) / 65535.0f - 0.5f) * amount;
        p.r = std::clamp(p.r + n, 0.0f, 1.0f), p.g = std::clamp(p.g + n, 0.0f, 1.0f),
        p.b = std::clamp(p.b + n, 0.0f, 1.0f);
    }
}

void Canvas::Vignette(float strength) {
    for (int y = 0; y < sh_; ++y)
        for (int x = 0; x < sw_; ++x) {
            float u = (x + 0.5f) / sw_ - 0.5f, v = (y + 0.5f) / sh_ - 0.5f;
            // At a corner the clamped term reaches 1, and halfway along an edge about 0.55.
            // Strength 0.45 thus leaves 55 and about 75 percent of the brightness; alpha is
            // untouched.
            float k = 1 - strength * std::clamp((u * u + v * v) * 2.2f, 0.0f, 1.0f);
            Color& p = px_[size_t(y) * sw_ + x];
            p.r *= k, p.g *= k, p.b *= k;
        }
}

// Copies fine pixel to fine pixel without scaling, so both canvases need the same ss for src to
// keep its size.
void Canvas::Draw(const Canvas& src, float x, float y) {
    int ox = int(std::lround(x * ss_)), oy = int(std::lround(y * ss_));
    for (int sy = 0; sy < src.sh_; ++sy)
        for (int sx = 0; sx < src.sw_; ++sx) Blend(ox + sx, oy + sy, src.px_[size_t(sy) * src.sw_ + sx]);
}

std::vector<uint8_t> Canvas::Downsample() const {
    std::vector<uint8_t> out(size_t(w_) * h_ * 4);
    const float n = float(ss_ * ss_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < ss_; ++j)
                for (int i = 0; i < ss_; ++i) {
                    const Color& p = px_[size_t(y * ss_ + j) * sw_ + (x * ss_ + i)];
                    // Weighting by alpha keeps clear samples from darkening edges. One opaque red
                    // sample among four gives pure red with alpha 64.
                    r += p.r * p.a, g += p.g * p.a, b += p.b * p.a, a += p.a;
                }
            uint8_t* o = &out[(size_t(y) * w_ + x) * 4];
            if (a > 0) {
                o[0] = uint8_t(std::clamp(r / a, 0.0f, 1.0f) * 255 + 0.5f);
                o[1] = uint8_t(std::clamp(g / a, 0.0f, 1.0f) * 255 + 0.5f);
                o[2] = uint8_t(std::clamp(b / a, 0.0f, 1.0f) * 255 + 0.5f);
            } else {
                o[0] = o[1] = o[2] = 0;
            }
            o[3] = uint8_t(std::clamp(a / n, 0.0f, 1.0f) * 255 + 0.5f);
        }
    return out;
}

bool Canvas::SavePng(const std::string& path) const {
    std::vector<uint8_t> rgba = Downsample();
    // The surface uses the rgba buffer without copying it, so the vector must outlive the surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w_, h_, 32, w_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        std::fprintf(stderr, "assetgen: cannot make a surface for %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace fb::assetgen
