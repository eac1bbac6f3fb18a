#pragma once
// A small software canvas for the asset generator: straight-alpha RGBA floats, drawn at a
// supersampled size and box-filtered down when saved, so every edge comes out anti-aliased.
#include <cstdint>
#include <string>
#include <vector>

namespace fb::assetgen {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    static Color Hex(uint32_t rgb, float a = 1.0f) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
    }
    Color WithAlpha(float na) const { return {r, g, b, na}; }
};

Color Mix(const Color& a, const Color& b, float t);
Color Lighten(const Color& c, float t);  // towards white
Color Darken(const Color& c, float t);   // towards black

struct Point {
    float x = 0, y = 0;
};

class Canvas {
public:
    // Logical size w x h; drawing coordinates are logical, stored at `ss` times the size.
    Canvas(int w, int h, int ss = 2);

    int Width() const { return w_; }
    int Height() const { return h_; }

    void Clear(Color c);
    void Blend(int px, int py, const Color& c);  // storage pixel, source-over

    void FillRect(float x, float y, float w, float h, Color c);
    void FillRoundRect(float x, float y, float w, float h, float radius, Color c);
    void StrokeRoundRect(float x, float y, float w, float h, float radius, float width, Color c);
    void VerticalGradient(float x, float y, float w, float h, Color top, Color bottom);
    void RadialGlow(float cx, float cy, float radius, Color inner, Color outer);
    void FillCircle(float cx, float cy, float r, Color c);
    void StrokeCircle(float cx, float cy, float r, float width, Color c);
    void FillEllipse(float cx, float cy, float rx, float ry, float angle, Color c);
    void FillPolygon(const std::vector<Point>& pts, Color c);
    void Line(float x0, float y0, float x1, float y1, float width, Color c);
    void Noise(float amount, uint32_t seed);
    void Vignette(float strength);

    // Composites another canvas (same supersampling) at logical position x, y.
    void Draw(const Canvas& src, float x, float y);

    // Box-filters to the logical size and writes a PNG. Returns false (and says why) on failure.
    bool SavePng(const std::string& path) const;
    // Straight RGBA8 of the logical size.
    std::vector<uint8_t> Downsample() const;

private:
    template <class F>
    void Shade(float x0, float y0, float x1, float y1, F&& coverage);

    int w_, h_, ss_, sw_, sh_;
    std::vector<Color> px_;
};

}  // namespace fb::assetgen
