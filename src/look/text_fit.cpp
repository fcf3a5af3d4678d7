/*
 * Decides how a text fits a rectangle, using a platform TextMeasure only for measuring. FitText
 * tries the regular face at the requested size, then the narrow face, then smaller sizes down to a
 * floor that is higher when the text holds CJK code points. It shrinks below that floor only while
 * a single line is too tall, and elides as a last step. Eliding keeps the text's trailing number
 * and binary-searches the longest head, cutting only at code-point starts found by the UTF-8
 * helpers. TextFitCache stores finished fits under a hashed key and empties itself at capacity.
 */
#include "look/text_fit.h"

#include <algorithm>
#include <functional>

namespace bexlan {

namespace {

// Where each code point of `utf8` starts, and the end; a stray byte counts as one.
std::vector<size_t> codePointStarts(std::string_view utf8)
{
    std::vector<size_t> starts;
    size_t i = 0;
    while (i < utf8.size()) {
        starts.push_back(i);
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The sequence length is read from the lead byte; a continuation byte (0x80..0xBF) met as
        // a lead counts as one byte.
        size_t length = lead < 0x80    ? 1
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC0 ? 2
                                       : 1;
        // A sequence cut off by the end of the text is shortened to the bytes left.
        length = std::min(length, utf8.size() - i);
        for (size_t k = 1; k < length; ++k) {
            // The sequence stops at the first byte that is not a continuation: for E4 41, the
            // length becomes 1 and 'A' starts its own code point.
            if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) {
                length = k;
                break;
            }
        }
        i += length;
    }
    // The end offset is appended so that starts[i + 1] always ends code point i; an empty text
    // gives {0}.
    starts.push_back(utf8.size());
    return starts;
}

char32_t decodeAt(std::string_view utf8, size_t start, size_t end)
{
    const auto lead = static_cast<unsigned char>(utf8[start]);
    const size_t length = end - start;
    if (length == 1) {
        return lead;
    }
    // The mask keeps the lead byte's payload bits: for a length of 3 it is 0xFF >> 4 = 0x0F. E4 B8
    // AD gives 0x4, then 0x138, then 0x4E2D.
    char32_t c = lead & (0xFF >> (length + 1));
    for (size_t k = 1; k < length; ++k) {
        c = (c << 6) | (static_cast<unsigned char>(utf8[start + k]) & 0x3F);
    }
    return c;
}

bool isChinese(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x2FDF) || // radicals
           (c >= 0x3000 && c <= 0x30FF) || // CJK punctuation, kana
           (c >= 0x3400 && c <= 0x4DBF) || // extension A
           (c >= 0x4E00 && c <= 0x9FFF) || // unified ideographs
           (c >= 0xF900 && c <= 0xFAFF) || // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) || // full-width forms
           (c >= 0x20000 && c <= 0x2FFFF); // supplementary ideographs
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isNumberSeparator(char c)
{
    return c == '/' || c == ':' || c == '.' || c == ',' || c == '-';
}

std::string_view trimRight(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string joined(std::string_view head, std::string_view tail)
{
    // Trailing blanks are cut from the head so no space comes before the ellipsis: head "Macro "
    // and tail "12" give "Macro…12".
    std::string text(trimRight(head));
    text += kEllipsis;
    text += tail;
    return text;
}

// The largest n in [0, count] for which fits(n) holds, fits being monotonic; -1 when none.
int largestFitting(int count, const std::function<bool(int)>& fits)
{
    int low = 0;
    int high = count;
    int best = -1;
    // A binary search that is correct only if fits turns false once and stays false. With count 4
    // and fits true for n <= 2, it tries 2 (true), then 3 (false), and returns 2.
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        if (fits(middle)) {
            best = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return best;
}

} // namespace

bool HasChineseGlyphs(std::string_view utf8)
{
    const std::vector<size_t> starts = codePointStarts(utf8);
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        if (isChinese(decodeAt(utf8, starts[i], starts[i + 1]))) {
            return true;
        }
    }
    return false;
}

int FloorPixelSize(std::string_view utf8)
{
    return HasChineseGlyphs(utf8) ? kChineseFloorPixels : kLatinFloorPixels;
}

std::string_view KeptEnd(std::string_view utf8)
{
    if (utf8.empty() || !isDigit(utf8.back())) {
        return {};
    }
    size_t start = utf8.size();
    // Walks back over digits and separators; the loop below then drops leading separators, so
    // "v-1.2" keeps "1.2". That loop stops at the last character at the latest, since it is a
    // digit.
    while (start > 0 && (isDigit(utf8[start - 1]) || isNumberSeparator(utf8[start - 1]))) {
        --start;
    }
    while (isNumberSeparator(utf8[start])) {
        ++start;
    }
    return utf8.substr(start);
}

std::string ElideKeepingEnd(TextMeasure& measure, std::string_view utf8, FontFace face,
                            int pixelSize, int width)
{
    const auto fits = [&](std::string_view text) {
        return measure.extent(text, face, pixelSize, TextLayout::SingleLine, width).width <= width;
    };
    if (fits(utf8)) {
        return std::string(utf8);
    }
    const std::string_view tail = KeptEnd(utf8);
    const std::string_view head = utf8.substr(0, utf8.size() - tail.size());
    const std::vector<size_t> headCuts = codePointStarts(head);
    // n is the number of head code points kept; n = 0 keeps only the ellipsis and the tail.
    const int kept = largestFitting(static_cast<int>(headCuts.size()) - 1, [&](int n) {
        return fits(joined(head.substr(0, headCuts[static_cast<size_t>(n)]), tail));
    });
    if (kept >= 0) {
        return joined(head.substr(0, headCuts[static_cast<size_t>(kept)]), tail);
    }
    // Not even the kept end fits: as much of the text's end as does.
    const std::vector<size_t> cuts = codePointStarts(utf8);
    const int count = static_cast<int>(cuts.size()) - 1;
    // Here n counts the trailing code points kept. If not even the ellipsis alone fits,
    // largestFitting gives -1 and dropped becomes count + 1.
    const int dropped =
        count - largestFitting(count, [&](int n) {
            return fits(joined({}, utf8.substr(cuts[static_cast<size_t>(count - n)])));
        });
    if (dropped > count) {
        return {};
    }
    return joined({}, utf8.substr(cuts[static_cast<size_t>(dropped)]));
}

TextFit FitText(TextMeasure& measure, std::string_view utf8, int width, int height, int pixelSize,
                TextLayout layout)
{
    TextFit fit{FontFace::Regular, pixelSize, std::string(utf8), false};
    // An empty text or a rectangle with no area is returned unchanged at the requested size.
    if (utf8.empty() || width <= 0 || height <= 0) {
        return fit;
    }
    const auto fitsAt = [&](FontFace face, int size) {
        const TextExtent extent = measure.extent(utf8, face, size, layout, width);
        return extent.width <= width && extent.height <= height;
    };
    if (fitsAt(FontFace::Regular, pixelSize)) {
        return fit;
    }
    // Once the narrow face has been tried, every later step keeps using it.
    if (measure.hasNarrowFace()) {
        fit.face = FontFace::Narrow;
        if (fitsAt(FontFace::Narrow, pixelSize)) {
            return fit;
        }
    }
    // A size already below the floor is never made larger: it only stays where it is.
    const int floor = std::min(pixelSize, FloorPixelSize(utf8));
    // For a size-14 Chinese text this tries 13 and 12. For a size-8 Latin text the floor is 8, so
    // nothing is tried.
    for (int size = pixelSize - 1; size >= floor; --size) {
        if (fitsAt(fit.face, size)) {
            fit.pixelSize = size;
            return fit;
        }
    }
    // A line taller than the rectangle even at the floor would run into what lies around it
    // (a glyph from a taller fallback face does that): smaller still, until one line fits.
    const auto tallestLine = [&](int size) {
        // For a single line this is the whole text's height; wrapped text is judged by its tallest
        // line, measured trimmed.
        if (layout == TextLayout::SingleLine) {
            return measure.extent(utf8, fit.face, size, layout, width).height;
        }
        int tallest = 0;
        for (const std::string& line : measure.wrappedLines(utf8, fit.face, size, width)) {
            tallest = std::max(
                tallest,
                measure.extent(trimRight(line), fit.face, size, TextLayout::SingleLine, width)
                    .height);
        }
        return tallest;
    };
    int size = floor;
    // Shrinks only while a line is taller than the rectangle, and not below the smaller of the
    // floor and kSmallestPixels.
    while (size > std::min(floor, kSmallestPixels) && tallestLine(size) > height) {
        --size;
    }
    fit.pixelSize = size;
    // At the floor itself the fit has already failed above, so only a size below it is measured
    // again.
    if (size < floor && fitsAt(fit.face, size)) {
        return fit;
    }
    if (layout == TextLayout::SingleLine) {
        fit.text = ElideKeepingEnd(measure, utf8, fit.face, size, width);
        fit.elided = fit.text != utf8;
        return fit;
    }
    // Wrapped: the lines that fit, measured as drawn (a line with a taller glyph is taller),
    // the last of them carrying the elided rest.
    const std::vector<std::string> lines = measure.wrappedLines(utf8, fit.face, size, width);
    // Keeps the first shown - 1 lines whole and joins the rest into one elided last line; callers
    // pass shown >= 1.
    const auto shownText = [&](size_t shown) {
        std::string text;
        for (size_t i = 0; i + 1 < shown; ++i) {
            text += trimRight(lines[i]);
            text += '\n';
        }
        std::string rest;
        for (size_t i = shown - 1; i < lines.size(); ++i) {
            rest += lines[i];
        }
        // Line breaks inside the rest become spaces so the rest can be elided as a single line.
        std::replace(rest.begin(), rest.end(), '\n', ' ');
        text += ElideKeepingEnd(measure, rest, fit.face, size, width);
        return text;
    };
    const auto tallEnough = [&](const std::string& text) {
        return measure.extent(text, fit.face, size, TextLayout::WordWrap, width).height <= height;
    };
    size_t shown = lines.size();
    // Drops lines from the end until the wrapped result fits the height, down to a single line.
    while (shown > 1 && !tallEnough(shownText(shown))) {
        --shown;
    }
    if (shown == lines.size()) {
        return fit; // too wide in some glyph, not too long: nothing to cut
    }
    fit.text = shownText(shown);
    fit.elided = true;
    return fit;
}

std::size_t TextFitKeyHash::operator()(const TextFitKey& key) const
{
    std::size_t hash = std::hash<std::string>()(key.text);
    const auto mix = [&hash](std::size_t value) {
        // The hash_combine mix with the 64-bit golden-ratio constant; the result depends on the
        // order in which fields are mixed.
        hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    };
    mix(std::hash<int>()(key.width));
    mix(std::hash<int>()(key.height));
    mix(std::hash<std::string>()(key.font));
    mix(static_cast<std::size_t>(key.layout));
    return hash;
}

const TextFit* TextFitCache::find(const TextFitKey& key) const
{
    const auto found = m_fits.find(key);
    // The pointer stays valid until the map is cleared, which insert may do.
    return found == m_fits.end() ? nullptr : &found->second;
}

const TextFit& TextFitCache::insert(TextFitKey key, TextFit fit)
{
    // Every insert counts as a miss, since callers insert after find has failed.
    ++m_misses;
    // At capacity the whole map is dropped rather than evicting single entries.
    if (m_fits.size() >= m_capacity) {
        m_fits.clear();
    }
    // insert_or_assign replaces any fit already stored under an equal key.
    return m_fits.insert_or_assign(std::move(key), std::move(fit)).first->second;
}

} // namespace bexlan
