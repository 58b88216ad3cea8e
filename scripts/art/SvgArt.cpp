/*
 * Draws SVG text through SDL_image and measures the result, and separately reads path text as
 * geometry. Rasterise, RasteriseColour and SavePng go through Load, which hands them a surface
 * they must free. FillRuleDifference compares two masks, while Outlines traces one mask's grid
 * cells into rings and simplifies them. SelfCrossingPaths draws nothing: it flattens paths to
 * points and tests their segments in pairs. Failures set `error` but success does not clear it, so
 * callers pass in an empty string.
 */
#include "scripts/art/SvgArt.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <cctype>
#include <regex>

namespace Art {
namespace {

// Forces one fill rule on the whole picture by wrapping the content of the svg element in a group
// that carries it. Text without a complete svg element comes back unwrapped.
std::string WithFillRule(const std::string& text, FillRule rule)
{
    if (rule == FillRule::AsWritten) return text;
    // A rule written on an element would override the one inherited from the group, so these
    // attributes go first.
    std::string plain = std::regex_replace(text, std::regex(R"( fill-rule="[a-z]+")"), "");
    size_t open = plain.find("<svg");
    size_t openEnd = open == std::string::npos ? open : plain.find('>', open);
    size_t close = plain.rfind("</svg>");
    if (openEnd == std::string::npos || close == std::string::npos || close < openEnd) return plain;
    const char* name = rule == FillRule::NonZero ? "nonzero" : "evenodd";
    return plain.substr(0, openEnd + 1) + "<g fill-rule=\"" + name + "\">" + plain.substr(openEnd + 1, close - openEnd - 1) +
           "</g>" + plain.substr(close);
}

// Returns a new surface that the caller frees, or null with `error` set. A positive `maxSide` only
// ever shrinks the picture.
SDL_Surface* Load(const std::string& text, std::string& error, int maxSide = 0)
{
    // The stream reads straight from `text` without copying it, so the text has to live until the
    // stream is closed.
    SDL_RWops* source = SDL_RWFromConstMem(text.data(), int(text.size()));
    SDL_Surface* loaded = nullptr;
    std::smatch size;
    static const std::regex sizeAttributes(R"re(<svg[^>]*?width="([\d.]+)" height="([\d.]+)")re");
    if (source && maxSide > 0 && std::regex_search(text, size, sizeAttributes)) {
        // The scale is capped at 1. An 800 by 400 picture with maxSide 400 gets k = 0.5 and is
        // drawn at 400 by 200; the lower bound of 1 below keeps a very thin picture from rounding
        // to a side of zero.
        float w = std::stof(size[1]), h = std::stof(size[2]), k = std::min(1.0f, float(maxSide) / std::max(w, h));
        loaded = IMG_LoadSizedSVG_RW(source, std::max(1, int(w * k)), std::max(1, int(h * k)));
    } else if (source) {
        // Also taken when the size attributes are not found in the expected form: the picture is
        // then drawn at its own size whatever `maxSide` says.
        loaded = IMG_LoadSVG_RW(source);
    }
    if (source) SDL_RWclose(source);
    if (!loaded) {
        error = std::string("cannot read the SVG: ") + IMG_GetError();
        return nullptr;
    }
    // This format fixes the byte order in memory as R, G, B, A on every platform, which the pixel
    // loops rely on when they index bytes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) error = std::string("cannot convert the picture: ") + SDL_GetError();
    return rgba;
}

} // namespace

Mask Rasterise(const std::string& svgText, FillRule rule, std::string& error, int maxSide)
{
    Mask mask;
    SDL_Surface* s = Load(WithFillRule(svgText, rule), error, maxSide);
    if (!s) return mask;
    mask.width = s->w;
    mask.height = s->h;
    mask.alpha.resize(size_t(s->w) * size_t(s->h));
    for (int y = 0; y < s->h; ++y) {
        // Rows are found through the pitch, since SDL may pad them beyond width * 4 bytes. The
        // mask itself is packed without gaps.
        const auto* row = static_cast<const unsigned char*>(s->pixels) + size_t(y) * size_t(s->pitch);
        for (int x = 0; x < s->w; ++x) mask.alpha[size_t(y) * size_t(s->w) + size_t(x)] = row[x * 4 + 3];
    }
    SDL_FreeSurface(s);
    return mask;
}

Picture RasteriseColour(const std::string& svgText, std::string& error, int maxSide)
{
    Picture picture;
    SDL_Surface* s = Load(svgText, error, maxSide);
    if (!s) return picture;
    picture.width = s->w;
    picture.height = s->h;
    picture.rgba.resize(size_t(s->w) * size_t(s->h));
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const unsigned char*>(s->pixels) + size_t(y) * size_t(s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const unsigned char* p = row + x * 4;
            // Built by shifts, so the value does not depend on the machine's byte order: opaque
            // red is 0xff0000ff.
            picture.rgba[size_t(y) * size_t(s->w) + size_t(x)] = unsigned(p[0]) << 24 | unsigned(p[1]) << 16 | unsigned(p[2]) << 8 | p[3];
        }
    }
    SDL_FreeSurface(s);
    return picture;
}

// Collects the colours named in the text, then gives each nearly opaque pixel to the first of them
// that matches. A named colour that no pixel shows has no entry; a failed drawing leaves the map
// empty and `error` set.
std::map<unsigned, int> ColourAreas(const std::string& svgText, std::string& error, int maxSide)
{
    std::map<unsigned, int> areas;
    std::vector<unsigned> named;
    static const std::regex colour(R"re((?:fill|stroke|stop-color)="#([0-9a-fA-F]{6})")re");
    for (auto m = std::sregex_iterator(svgText.begin(), svgText.end(), colour); m != std::sregex_iterator(); ++m) {
        unsigned c = unsigned(std::stoul((*m)[1].str(), nullptr, 16));
        if (std::find(named.begin(), named.end(), c) == named.end()) named.push_back(c);
    }
    Picture picture = RasteriseColour(svgText, error, maxSide);
    auto channel = [](unsigned c, int shift) { return int(c >> shift & 0xFF); };
    for (unsigned p : picture.rgba) {
        // Translucent pixels, such as those on a shape's smoothed rim, are left out.
        if ((p & 0xFF) < 250) continue;
        unsigned rgb = p >> 8;
        // The rasteriser may round a colour by a step or two.
        for (unsigned c : named)
            if (std::abs(channel(c, 16) - channel(rgb, 16)) <= 2 && std::abs(channel(c, 8) - channel(rgb, 8)) <= 2 &&
                std::abs(channel(c, 0) - channel(rgb, 0)) <= 2) {
                // The break lets a pixel count once only, even when two named colours lie within
                // the tolerance of each other; the one named earlier gets it.
                ++areas[c];
                break;
            }
    }
    return areas;
}

// Draws the art under both rules and counts the pixels that change sides. An area wound twice in
// the same direction is filled under non-zero but empty under even-odd, so it is counted. Failure
// also returns 0, so `error` must be empty on entry and be tested afterwards.
int FillRuleDifference(const std::string& svgText, std::string& error)
{
    // Art that names its rule (a face opening drawn even-odd) means it.
    if (svgText.find("fill-rule=") != std::string::npos) return 0;
    // Small enough to be quick, large enough for a crossing a player would see.
    const int side = 400;
    Mask a = Rasterise(svgText, FillRule::NonZero, error, side);
    if (!error.empty()) return 0;
    Mask b = Rasterise(svgText, FillRule::EvenOdd, error, side);
    if (!error.empty() || a.alpha.size() != b.alpha.size()) return 0;
    int differ = 0;
    for (size_t i = 0; i < a.alpha.size(); ++i)
        if ((a.alpha[i] >= 128) != (b.alpha[i] >= 128)) ++differ;
    return differ;
}

namespace {

// The shoelace sum, whose sign gives the direction: with y pointing down, a ring running clockwise
// on screen is positive and a hole negative. Outlines uses this to drop holes.
float Area(const Polygon& p)
{
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return a / 2;
}

float DistanceToSegment(Point p, Point a, Point b)
{
    float dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    // Clamping keeps the nearest point within the segment. A segment of zero length falls back to
    // the distance from `a`, which happens when Simplify starts on a closed ring whose two ends
    // coincide.
    float t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0f, 1.0f) : 0;
    float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// Keeps the point farthest from the chord and splits there, until all points between lie within
// the tolerance. It appends only the end of each stretch, so the caller must put in[first] into
// `out` beforehand. With 4-pixel cells, a diagonal staircase strays about 2.8 pixels from its
// chord, so tolerance 5 flattens it to a straight line.
void Simplify(const Polygon& in, size_t first, size_t last, float tolerance, Polygon& out)
{
    float worst = 0;
    size_t at = first;
    for (size_t i = first + 1; i < last; ++i) {
        float d = DistanceToSegment(in[i], in[first], in[last]);
        if (d > worst) worst = d, at = i;
    }
    if (worst > tolerance) {
        Simplify(in, first, at, tolerance, out);
        Simplify(in, at, last, tolerance, out);
    } else {
        out.push_back(in[last]);
    }
}

} // namespace

std::vector<Polygon> Outlines(const Mask& mask, int cell, int grow, float tolerance, float minArea)
{
    // Rounded up so that a partly filled last cell counts: 10 pixels in cells of 4 make 3 cells.
    const int cw = (mask.width + cell - 1) / cell, ch = (mask.height + cell - 1) / cell;
    std::vector<char> on(size_t(cw) * size_t(ch), 0);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.Covered(x, y)) on[size_t(y / cell) * size_t(cw) + size_t(x / cell)] = 1;
    // Grown by whole cells so that thin lines stay tappable and neighbours join up.
    for (int g = 0; g < grow; ++g) {
        // Each pass reads `on` and writes `next`. Writing in place would let a fresh cell spread
        // again in the same pass.
        std::vector<char> next = on;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                if (!on[size_t(y) * size_t(cw) + size_t(x)])
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            int nx = x + dx, ny = y + dy;
                            if (nx >= 0 && ny >= 0 && nx < cw && ny < ch && on[size_t(ny) * size_t(cw) + size_t(nx)])
                                next[size_t(y) * size_t(cw) + size_t(x)] = 1;
                        }
        on = std::move(next);
    }
    // Cells beyond the grid count as uncovered, so a shape that reaches the border still gets
    // edges there and its ring closes.
    auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < cw && y < ch && on[size_t(y) * size_t(cw) + size_t(x)]; };
    // Directed cell edges with the covered cell on the right (y down): outer rings run
    // clockwise on screen, holes the other way round.
    std::multimap<std::pair<int, int>, std::pair<int, int>> edges;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            if (!at(x, y)) continue;
            // An edge is stored only where the neighbour is uncovered, so sides between two
            // covered cells vanish. A lone cell at (0,0) gives (0,0) to (1,0) to (1,1) to (0,1)
            // and back.
            if (!at(x, y - 1)) edges.insert({{x, y}, {x + 1, y}});
            if (!at(x + 1, y)) edges.insert({{x + 1, y}, {x + 1, y + 1}});
            if (!at(x, y + 1)) edges.insert({{x + 1, y + 1}, {x, y + 1}});
            if (!at(x - 1, y)) edges.insert({{x, y + 1}, {x, y}});
        }
    std::vector<Polygon> result;
    while (!edges.empty()) {
        // Each pass follows edges from end to start, erasing those it uses, so every edge belongs
        // to one ring and the outer loop ends.
        auto start = edges.begin()->first;
        Polygon ring;
        std::pair<int, int> from = start, dir{0, 0};
        for (;;) {
            auto range = edges.equal_range(from);
            if (range.first == range.second) break;
            auto pick = range.first;
            // Where two rings touch at a corner, turn right: the rings stay apart.
            for (auto it = range.first; it != range.second; ++it) {
                int ex = it->second.first - from.first, ey = it->second.second - from.second;
                // With y down, a positive cross product is a right turn: heading (1,0) and leaving
                // by (0,1) gives 1. At the first corner `dir` is zero, so the first edge stays
                // chosen.
                if (dir.first * ey - dir.second * ex > 0) pick = it;
            }
            auto to = pick->second;
            dir = {to.first - from.first, to.second - from.second};
            edges.erase(pick);
            ring.push_back({float(from.first * cell), float(from.second * cell)});
            from = to;
            if (from == start) break;
        }
        // The area is measured after growing. With the defaults, one covered cell away from the
        // border grows to 3 by 3 cells, 12 by 12 pixels, and its 144 passes the limit of 120.
        if (ring.size() < 3 || Area(ring) * 1 < minArea) continue; // a hole or a speck
        for (Point& p : ring) {
            // The last cell may reach past the picture: at width 10 the grid ends at 12, and the
            // point is pulled back to 10.
            p.x = std::min(p.x, float(mask.width));
            p.y = std::min(p.y, float(mask.height));
        }
        // The ring is closed by repeating its first point so that the last side is simplified too;
        // the repeat is taken off again below.
        Polygon simple{ring[0]};
        ring.push_back(ring[0]);
        Simplify(ring, 0, ring.size() - 1, tolerance, simple);
        simple.pop_back();
        // A narrow ring can collapse to fewer than three points within the tolerance, and is then
        // dropped.
        if (simple.size() >= 3) result.push_back(std::move(simple));
    }
    return result;
}

bool SavePng(const std::string& svgText, const std::string& path, std::string& error, int maxSide)
{
    SDL_Surface* s = Load(svgText, error, maxSide);
    if (!s) return false;
    // IMG_SavePNG returns 0 on success. The surface is freed on either outcome.
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

} // namespace Art

namespace Art {
namespace {

// The sub-paths of a path's "d" text as points, curves cut into short pieces. Takes what the
// art uses: M L H V C Q A Z (Q and the others also relative where the art has them).
std::vector<Polygon> Flatten(const std::string& d)
{
    // Numbers may follow each other without a separator, as SVG allows: "1-2.5" splits into 1 and
    // -2.5, and "0.5.5" into 0.5 and .5.
    static const std::regex token(R"([A-Za-z]|-?(?:\d+\.?\d*|\.\d+)(?:e-?\d+)?)");
    std::vector<std::string> t;
    for (auto it = std::sregex_iterator(d.begin(), d.end(), token); it != std::sregex_iterator(); ++it) t.push_back(it->str());
    std::vector<Polygon> subs;
    Polygon cur;
    size_t i = 0;
    char cmd = 0;
    Point pos{0, 0}, start{0, 0};
    // A missing number reads as 0, so path text that is cut short cannot run past the token list.
    auto num = [&]() { return i < t.size() ? std::stof(t[i++]) : 0.0f; };
    auto curve = [&](auto at) {
        // Starts at 1/8 because the curve's start is already the last point in `cur`.
        for (int k = 1; k <= 8; ++k) cur.push_back(at(float(k) / 8));
    };
    while (i < t.size()) {
        // Without a new letter the previous command goes on, as in "L 1 1 2 2", which draws two
        // lines.
        if (std::isalpha(static_cast<unsigned char>(t[i][0]))) cmd = t[i++][0];
        bool relative = std::islower(static_cast<unsigned char>(cmd)) && cmd != 'z';
        Point base = relative ? pos : Point{0, 0};
        switch (std::toupper(static_cast<unsigned char>(cmd))) {
        case 'M':
            if (cur.size() > 1) subs.push_back(cur);
            // Braces evaluate from left to right, so x is read before y; function arguments would
            // not promise that order.
            pos = {base.x + num(), base.y + num()};
            start = pos;
            cur = {pos};
            // Further pairs after a move are lines: "M0 0 10 0 10 10" is one move and two lines.
            cmd = relative ? 'l' : 'L';
            break;
        case 'L': pos = {base.x + num(), base.y + num()}; cur.push_back(pos); break;
        case 'H': pos = {base.x + num(), pos.y}; cur.push_back(pos); break;
        case 'V': pos = {pos.x, base.y + num()}; cur.push_back(pos); break;
        case 'C': {
            // All three points are relative to the start of the curve, so `pos` must not move
            // until the curve is finished.
            Point a = pos, b{base.x + num(), base.y + num()}, c{base.x + num(), base.y + num()}, e{base.x + num(), base.y + num()};
            curve([&](float s) {
                float u = 1 - s;
                return Point{u * u * u * a.x + 3 * u * u * s * b.x + 3 * u * s * s * c.x + s * s * s * e.x,
                             u * u * u * a.y + 3 * u * u * s * b.y + 3 * u * s * s * c.y + s * s * s * e.y};
            });
            pos = e;
            break;
        }
        case 'Q': {
            Point a = pos, b{base.x + num(), base.y + num()}, e{base.x + num(), base.y + num()};
            curve([&](float s) {
                float u = 1 - s;
                return Point{u * u * a.x + 2 * u * s * b.x + s * s * e.x, u * u * a.y + 2 * u * s * b.y + s * s * e.y};
            });
            pos = e;
            break;
        }
        case 'A':
            // Skips the radii, the rotation and the two flags; an arc is followed as the straight
            // chord to its end.
            for (int k = 0; k < 5; ++k) num();
            pos = {base.x + num(), base.y + num()};
            cur.push_back(pos);
            break;
        case 'Z':
            if (cur.size() > 1) subs.push_back(cur);
            cur.clear();
            // The pen returns to the start of the sub-path, from which a following relative move
            // counts.
            pos = start;
            cmd = 0;
            break;
        // Steps over a token that no command takes; without the step the loop would never end.
        default: ++i; break;
        }
    }
    // A sub-path left open still counts, since filling closes it.
    if (cur.size() > 1) subs.push_back(cur);
    return subs;
}

// Twice the signed area of the triangle pqr. The sign tells on which side of pq the point r lies,
// and the size is its distance from the line times the length of pq.
float Orient(Point p, Point q, Point r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); }

// Whether segments ab and cd cross or one touches the other away from the ends they share.
bool Meet(Point a, Point b, Point c, Point d)
{
    const float eps = 1e-3f;
    float d1 = Orient(c, d, a), d2 = Orient(c, d, b), d3 = Orient(a, b, c), d4 = Orient(a, b, d);
    // A true crossing has the ends of each segment on opposite sides of the other. For
    // (0,0)-(10,10) and (0,10)-(10,0) the values are -100, 100, 100 and -100.
    if (((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) && ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps))) return true;
    auto onSegment = [&](Point p, Point q, Point r, float o) {
        // Orient grows with the segment's length, so the tolerance is scaled by it to stay a
        // distance.
        return std::abs(o) <= eps * std::max(1.0f, std::hypot(q.x - p.x, q.y - p.y)) && r.x >= std::min(p.x, q.x) - eps &&
               r.x <= std::max(p.x, q.x) + eps && r.y >= std::min(p.y, q.y) - eps && r.y <= std::max(p.y, q.y) + eps;
    };
    // An end lying on the other segment counts, even an end both share, so the caller has to leave
    // neighbouring segments out.
    return onSegment(c, d, a, d1) || onSegment(c, d, b, d2) || onSegment(a, b, c, d3) || onSegment(a, b, d, d4);
}

// Expects at least one point, which Flatten guarantees by dropping shorter sub-paths. The polygon
// is taken by value because it is cleaned and closed here.
bool CrossesItself(Polygon p)
{
    // A repeated point would make a segment of zero length, and the segments on either side of it
    // would touch without being neighbours, a false hit.
    p.erase(std::unique(p.begin(), p.end(), [](Point a, Point b) { return a.x == b.x && a.y == b.y; }), p.end());
    if (p.size() > 1 && (p.front().x != p.back().x || p.front().y != p.back().y)) p.push_back(p.front());
    size_t n = p.size() - 1;
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 2; b < n; ++b) {
            if (a == 0 && b == n - 1) continue; // the closing segment meets the first one
            if (Meet(p[a], p[a + 1], p[b], p[b + 1])) return true;
        }
    return false;
}

} // namespace

std::vector<std::string> SelfCrossingPaths(const std::string& svgText)
{
    static const std::regex path(R"re(<path d="([^"]*)"([^>]*)>)re");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(svgText.begin(), svgText.end(), path); it != std::sregex_iterator(); ++it) {
        std::string d = (*it)[1], rest = (*it)[2];
        // A path without a fill has no inside that a crossing could change.
        if (rest.find("fill=\"none\"") != std::string::npos) continue;
        // Sub-paths are tested one by one and not against each other, and the first hit ends the
        // search, so a path is listed once.
        for (const Polygon& sub : Flatten(d))
            if (CrossesItself(sub)) {
                found.push_back(d.substr(0, 40));
                break;
            }
    }
    return found;
}

} // namespace Art
