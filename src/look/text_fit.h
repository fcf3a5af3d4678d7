#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bexlan {

// How a text is made to fit the rectangle it is drawn in, whatever the language: first the
// narrow face of its family, then the largest size that fits down to a floor, and only below
// the floor an elided form that keeps the text's end. Width and height both count, the height
// being that of the lines as drawn: a glyph drawn from a taller fallback face makes its line
// taller. The measuring is the platform's; the decisions are here so they are checked without
// a window.

enum class FontFace { Regular, Narrow };
enum class TextLayout { SingleLine, WordWrap };

// The floors: Latin glyphs stay legible down to 9 pixels, Chinese ones to 12.
inline constexpr int kLatinFloorPixels = 9;
inline constexpr int kChineseFloorPixels = 12;
// Below the floor a text only goes for a line taller than its rectangle, and not below this.
inline constexpr int kSmallestPixels = 6;
inline constexpr std::string_view kEllipsis = "\u2026";

struct TextExtent {
    int width = 0;
    int height = 0;
};

// Lays texts out as the drawing will.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Whether the family has a narrow face; without one that step is skipped.
    virtual bool hasNarrowFace() const = 0;
    // The box `text` takes: on one line, or wrapped to `wrapWidth` (at word boundaries, and
    // inside a word only when the word alone is wider).
    virtual TextExtent extent(std::string_view text, FontFace face, int pixelSize,
                              TextLayout layout, int wrapWidth) = 0;
    // The lines of `text` wrapped to `wrapWidth`, in order, each with the space or line break
    // that ends it, so that together they are the text.
    virtual std::vector<std::string> wrappedLines(std::string_view text, FontFace face,
                                                  int pixelSize, int wrapWidth) = 0;
};

struct TextFit {
    FontFace face = FontFace::Regular;
    int pixelSize = 0;
    std::string text; // as drawn: the text itself, or its elided form
    bool elided = false;

    friend bool operator==(const TextFit&, const TextFit&) = default;
};

// Whether the text holds a Han ideograph or CJK punctuation.
bool HasChineseGlyphs(std::string_view utf8);

// The smallest size the text may be drawn at.
int FloorPixelSize(std::string_view utf8);

// The end an elided text keeps: its trailing number with the separators inside it ("1",
// "298/300", "12:30"); empty when the text does not end in a digit.
std::string_view KeptEnd(std::string_view utf8);

// The longest form of `utf8` that is `width` wide or less on one line: the start of the text,
// the ellipsis and KeptEnd; when even the kept end is too wide, the ellipsis and as much of
// the end as fits. The text itself when it fits.
std::string ElideKeepingEnd(TextMeasure& measure, std::string_view utf8, FontFace face,
                            int pixelSize, int width);

// The fit of `utf8` at `pixelSize` in a rectangle of `width` x `height`. When a line is taller
// than the rectangle even at the floor, the size goes below the floor until one line fits
// (down to kSmallestPixels), and the text is elided there if it is still too wide or too long.
TextFit FitText(TextMeasure& measure, std::string_view utf8, int width, int height, int pixelSize,
                TextLayout layout);

// What a fit depends on. `font` names the family, size and anything else the measure of
// that font depends on (tab stops, weight).
struct TextFitKey {
    std::string text;
    int width = 0;
    int height = 0;
    std::string font;
    TextLayout layout = TextLayout::SingleLine;

    friend bool operator==(const TextFitKey&, const TextFitKey&) = default;
};

struct TextFitKeyHash {
    std::size_t operator()(const TextFitKey& key) const;
};

// Fits computed once per (text, rectangle size, font, layout). Texts that change at run time
// (macro names, counts, file names) add entries; past `capacity` the cache starts over, so it
// never grows without bound.
class TextFitCache {
public:
    explicit TextFitCache(std::size_t capacity = 4096) : m_capacity(capacity) {}

    // The cached fit, or nullptr.
    const TextFit* find(const TextFitKey& key) const;
    const TextFit& insert(TextFitKey key, TextFit fit);

    std::size_t size() const { return m_fits.size(); }
    std::size_t misses() const { return m_misses; }
    void clear() { m_fits.clear(); }

private:
    std::size_t m_capacity;
    std::unordered_map<TextFitKey, TextFit, TextFitKeyHash> m_fits;
    std::size_t m_misses = 0;
};

} // namespace bexlan
