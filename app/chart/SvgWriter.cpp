/*
 * Turns the chart's primitive list into an SVG document and saves it atomically. writeSvg writes a
 * background rectangle and then each polyline, text or marker in list order, so later primitives
 * paint over earlier ones. Every number passes through number() and every text through escapeXml.
 * The svg* functions expose the same number, colour, dash, baseline and halo rules to other front
 * ends. saveSvg writes a randomly named temporary file beside the target, flushes it to disk and
 * renames it over the target.
 */
#include "SvgWriter.h"

#include "ChartClip.h"
#include "Numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace hygrel::chart {

namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is malformed
// (overlong forms, surrogates and values beyond U+10FFFF included).
std::size_t utf8Length(const std::string& s, std::size_t i, char32_t& cp)
{
    // The lead byte gives the length and its payload bits, and each continuation byte must be
    // 10xxxxxx and adds six bits. Example: C3 A9 gives n = 2 and cp = (0x03 << 6) | 0x29 = 0xE9.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    std::size_t n = 0;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // This is checked before any continuation byte is read, so a sequence cut off at the end of
    // the string is never read past its end.
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // The smallest code point each length may carry: C0 80 decodes to 0, which is below 0x80, and
    // is refused as overlong.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// Below space, only tab, line feed and carriage return pass; U+FFFE and U+FFFF are refused.
bool allowedInXml(char32_t cp)
{
    if (cp < 0x20)
        return cp == 0x09 || cp == 0x0A || cp == 0x0D;
    return cp != 0xFFFE && cp != 0xFFFF;
}

// Example: 12.345 rounds to 12.35, and 3.10 is written as "3.1". A value such as -0.004 rounds to
// -0.0, which compares equal to 0.0 and is replaced by it, so no "-0" is written.
std::string number(double v)
{
    // Two decimals are far below a pixel; integers are written without a point.
    const double rounded = std::round(v * 100.0) / 100.0;
    // A coordinate that is no finite number, or too large to be one (more
    // than 64 characters), is written as 0.
    if (!std::isfinite(rounded))
        return "0";
    std::string text = ShortestText(rounded == 0.0 ? 0.0 : rounded, DecimalStyle::Fixed);
    if (text.size() > 64)
        return "0";
    // Trailing zeros are stripped only when a point is present, so integers such as 100 keep their
    // zeros.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

std::string colour(Color c)
{
    // Eight bytes hold "#rrggbb" and its terminating null.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
    return buffer;
}

// Dash and gap lengths scale with the pen width, so a width of 2 gives "12 8" for Dashed. Solid
// gives an empty string, which writePolyline takes as no dash attribute.
std::string dashArray(Dash dash, double width)
{
    switch (dash) {
    case Dash::Solid:
        return {};
    case Dash::Dashed:
        return number(6 * width) + " " + number(4 * width);
    case Dash::Dotted:
        return number(1.5 * width) + " " + number(3 * width);
    case Dash::DashDot:
        return number(8 * width) + " " + number(3 * width) + " " + number(1.5 * width) + " " + number(3 * width);
    }
    return {};
}

// The class names mark each kind of primitive in the document; a value outside the cases gives
// "other".
const char* featureClass(Feature f)
{
    switch (f) {
    case Feature::Frame: return "frame";
    case Feature::DryBulbGrid: return "grid-drybulb";
    case Feature::HumidityGrid: return "grid-humidity";
    case Feature::Saturation: return "saturation";
    case Feature::RelativeHumidity: return "relative-humidity";
    case Feature::WetBulb: return "wet-bulb";
    case Feature::Enthalpy: return "enthalpy";
    case Feature::Volume: return "volume";
    case Feature::AxisTick: return "tick";
    case Feature::AxisTitle: return "axis-title";
    case Feature::Title: return "title";
    case Feature::Legend: return "legend";
    case Feature::LineLabel: return "label";
    case Feature::Message: return "message";
    case Feature::StatePoint: return "state-point";
    case Feature::StateDewPoint: return "state-dew-point";
    case Feature::StateWetBulb: return "state-wet-bulb";
    case Feature::StateValues: return "state-values";
    case Feature::Trail: return "trail";
    case Feature::ComfortZone: return "comfort-zone";
    case Feature::ProcessArrow: return "process-arrow";
    case Feature::ProcessAdpLine: return "process-adp-line";
    case Feature::ProcessMixLine: return "process-mix-line";
    case Feature::ProcessPoint: return "process-point";
    case Feature::ProcessFigures: return "process-figures";
    }
    return "other";
}

// A filled outline is a polygon, an open line a polyline.
void writePolyline(std::string& out, const Polyline& line)
{
    // A polygon needs three points and a polyline two; a primitive with fewer is left out of the
    // document.
    if (line.points.size() < (line.fill ? 3u : 2u))
        return;
    out += line.fill ? "<polygon class=\"" : "<polyline class=\"";
    out += featureClass(line.feature);
    out += "\" points=\"";
    for (std::size_t i = 0; i < line.points.size(); ++i) {
        if (i)
            out += ' ';
        out += number(line.points[i].x) + "," + number(line.points[i].y);
    }
    out += "\" fill=\"" + (line.fill ? colour(*line.fill) : std::string("none")) + "\" stroke=\"" + colour(line.pen.color) + "\" stroke-width=\"" + number(line.pen.width) + "\"";
    const std::string dashes = dashArray(line.pen.dash, line.pen.width);
    if (!dashes.empty())
        out += " stroke-dasharray=\"" + dashes + "\"";
    out += "/>\n";
}

double baselineOf(const Text& t)
{
    // kBaselineFromTop turns a top anchor into a baseline. A middle anchor lifts it by half the
    // font size and a bottom anchor by the whole size.
    double baseline = t.at.y + kBaselineFromTop * t.fontSize;
    if (t.vAnchor == VAnchor::Middle)
        baseline -= 0.5 * t.fontSize;
    else if (t.vAnchor == VAnchor::Bottom)
        baseline -= t.fontSize;
    return baseline;
}

// A haloed text stands on a band of the background colour the size of its
// box, as opaque text does on a canvas.
void writeText(std::string& out, const Text& t, Color background)
{
    const double baseline = baselineOf(t);
    // Left maps to start, Center to middle, and anything else to end.
    const char* anchor = t.hAnchor == HAnchor::Left ? "start" : t.hAnchor == HAnchor::Center ? "middle" : "end";
    std::string common = "\" x=\"" + number(t.at.x) + "\" y=\"" + number(baseline) + "\" font-size=\"" +
                         number(t.fontSize) + "\" text-anchor=\"" + anchor + "\"";
    if (t.bold)
        common += " font-weight=\"bold\"";
    // The rotation turns about the anchor point, not the baseline, and the halo band uses the same
    // centre, so text and band turn together.
    if (t.rotation != 0.0)
        common += " transform=\"rotate(" + number(t.rotation) + " " + number(t.at.x) + " " + number(t.at.y) + ")\"";
    std::string body = ">";
    body += escapeXml(t.text);
    body += "</text>\n";
    // The band is written before the text so the text is painted on top of it.
    if (t.halo) {
        const SvgRect band = svgHaloRect(t);
        out += "<rect class=\"halo\" x=\"" + number(band.x) + "\" y=\"" + number(band.y) + "\" width=\"" +
               number(band.width) + "\" height=\"" + number(band.height) + "\" fill=\"" + colour(background) + "\"";
        if (t.rotation != 0.0)
            out += " transform=\"rotate(" + number(t.rotation) + " " + number(t.at.x) + " " + number(t.at.y) + ")\"";
        out += "/>\n";
    }
    out += "<text class=\"";
    out += featureClass(t.feature);
    out += common + " fill=\"" + colour(t.color) + "\"" + body;
}

void writeMarker(std::string& out, const Marker& m)
{
    out += "<circle class=\"";
    out += featureClass(m.feature);
    out += "\" cx=\"" + number(m.at.x) + "\" cy=\"" + number(m.at.y) + "\" r=\"" + number(m.radius) + "\"";
    // A Dot is filled with no stroke; any other shape is drawn as an unfilled ring with a 1.5
    // pixel stroke.
    if (m.shape == MarkerShape::Dot)
        out += " fill=\"" + colour(m.color) + "\" stroke=\"none\"/>\n";
    else
        out += " fill=\"none\" stroke=\"" + colour(m.color) + "\" stroke-width=\"1.5\"/>\n";
}

// Two random_device draws are combined, one shifted 32 bits, and written as 16 hex digits, e.g.
// "chart.svg.<16 digits>.tmp". The file sits in the target's directory, so the final rename stays
// in that directory.
std::string temporaryNameBeside(const std::filesystem::path& target)
{
    std::random_device device;
    const unsigned long long tag = (static_cast<unsigned long long>(device()) << 32) ^ device();
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", tag);
    return target.string() + suffix;
}

// fflush hands the C buffer to the system, and fsync or _commit asks the system to put it on disk
// before the rename.
bool flushToDisk(std::FILE* file)
{
    if (std::fflush(file) != 0)
        return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

} // namespace

std::string svgNumber(double v) { return number(v); }
std::string svgColour(Color c) { return colour(c); }
std::string svgDashArray(Dash dash, double width) { return dashArray(dash, width); }
double svgBaseline(const Text& t) { return baselineOf(t); }
SvgRect svgHaloRect(const Text& t)
{
    // The halo band is the text's box widened by one pixel on each side.
    const Box box = textBox(t);
    return {box.x0 - 1.0, box.y0, box.x1 - box.x0 + 2.0, box.y1 - box.y0};
}

std::string escapeXml(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        // Each step consumes one whole sequence, and a malformed lead drops a single byte, so
        // decoding resumes at the next byte. Example: "a<b" becomes "a&lt;b".
        const std::size_t n = utf8Length(text, i, cp);
        if (n == 0) {
            ++i; // a stray byte: dropped
            continue;
        }
        // A character that allowedInXml refuses is skipped along with its whole sequence.
        if (allowedInXml(cp)) {
            switch (cp) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out.append(text, i, n);
            }
        }
        i += n;
    }
    return out;
}

std::string writeSvg(const Chart& chart)
{
    std::string out;
    // Reserves 64 KiB up front to limit reallocations while the document is appended.
    out.reserve(64 * 1024);
    const std::string w = number(chart.width);
    const std::string h = number(chart.height);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Width and height appear both as the size and as the viewBox, so one user unit is one pixel.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + " " + h + "\" font-family=\"" + escapeXml(kFontFamilies) +
           "\" stroke-linejoin=\"round\" stroke-linecap=\"butt\">\n";
    out += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"" + colour(chart.background) +
           "\"/>\n";
    for (const Primitive& p : chart.primitives) {
        if (const auto* line = std::get_if<Polyline>(&p))
            writePolyline(out, *line);
        else if (const auto* text = std::get_if<Text>(&p))
            writeText(out, *text, chart.background);
        else if (const auto* marker = std::get_if<Marker>(&p))
            writeMarker(out, *marker);
    }
    out += "</svg>\n";
    return out;
}

bool saveSvg(const Chart& chart, const std::string& path, std::string& error)
{
    namespace fs = std::filesystem;
    const std::string document = writeSvg(chart);
    const fs::path target(path);
    std::error_code ec;
    // An empty path or an existing directory is refused before any temporary file is made.
    if (path.empty() || fs::is_directory(target, ec)) {
        error = "not a file name: " + path;
        return false;
    }
    const std::string temporary = temporaryNameBeside(target);
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = "cannot create " + temporary + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(document.data(), 1, document.size(), file) == document.size();
    const bool flushed = written && flushToDisk(file);
    // errno is saved before fclose, which may overwrite it, so the message names the failure of
    // the write or the flush.
    const int savedErrno = errno;
    const bool closed = std::fclose(file) == 0;
    // On any failure the partial temporary file is removed and the target is not touched.
    if (!written || !flushed || !closed) {
        error = "cannot write " + temporary + ": " + std::strerror(savedErrno);
        fs::remove(temporary, ec);
        return false;
    }
    // rename replaces an existing target. If it fails, the temporary file is removed and the old
    // target stays.
    fs::rename(temporary, target, ec);
    if (ec) {
        error = "cannot replace " + path + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace hygrel::chart
