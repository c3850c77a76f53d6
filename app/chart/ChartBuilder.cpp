/*
 * Builds a psychrometric chart as a list of drawing primitives (polylines, markers, texts) in
 * pixel coordinates. buildChart checks the settings first and returns a chart holding only the
 * check's message when they fail; otherwise one Builder draws the families of lines, the frame,
 * the legend, the trail of states and an optional process, in that order. ChartRelations supplies
 * the moist-air relations, ChartGeometry maps dry bulb and humidity to pixels, and clipping keeps
 * every curve inside the plot box. Line labels are collected as candidate lists and placed through
 * a LabelPlacer only after the frame, ticks, titles and legend have reserved their space.
 */
#include "ChartBuilder.h"

#include "ChartClip.h"
#include "ChartGeometry.h"
#include "ChartRelations.h"
#include "ChartTexts.h"
#include "vapcore_processes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hygrel::chart {

namespace {

constexpr Color kInk{40, 40, 40};
constexpr Color kGridColor{215, 215, 215};
constexpr Color kSaturationColor{0, 55, 140};
constexpr Color kRelativeHumidityColor{70, 125, 200};
constexpr Color kWetBulbColor{0, 130, 70};
constexpr Color kEnthalpyColor{205, 95, 0};
constexpr Color kVolumeColor{135, 65, 165};
constexpr Color kStateColor{205, 0, 40};
constexpr Color kTrailColor{235, 125, 145};
constexpr Color kProcessColor{0, 110, 170};
constexpr Color kComfortFill{214, 240, 214};
constexpr Color kComfortEdge{110, 175, 110};

constexpr double kTickFont = 11.0;
constexpr double kLabelFont = 10.0;
constexpr double kTitleFont = 16.0;
constexpr double kAxisTitleFont = 12.0;
constexpr double kStateFont = 11.0;
// Each bisection halves the bracket, so 16 of them narrow a 50 degC bracket to about 0.00076 degC.
constexpr int kBisections = 16;

const Pen kGridPen{kGridColor, 1.0, Dash::Solid};
const Pen kSaturationPen{kSaturationColor, 2.2, Dash::Solid};
const Pen kRelativeHumidityPen{kRelativeHumidityColor, 1.0, Dash::Solid};
const Pen kWetBulbPen{kWetBulbColor, 1.0, Dash::Dashed};
const Pen kEnthalpyPen{kEnthalpyColor, 1.0, Dash::DashDot};
const Pen kVolumePen{kVolumeColor, 1.0, Dash::Dotted};
const Pen kFramePen{kInk, 1.2, Dash::Solid};

struct DataPoint {
    double dryBulb;  // degC
    double humidity; // kg/kg'
};

// The smallest of 1, 2, 2.5, 5 times a power of ten that divides `span`
// into at most `count` steps.
double niceStep(double span, double count)
{
    // Taking at least one step keeps a count below 1 from giving a step wider than the span.
    const double raw = span / std::max(1.0, count);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // Example: span 50 over 10.9 steps gives raw 4.59 and magnitude 1, so 5 is returned; raw 6.9
    // passes none of the four and falls through to 10. The small tolerance lets an exact match
    // such as raw 2.5 count despite rounding.
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (m * magnitude >= raw * (1.0 - 1e-12))
            return m * magnitude;
    return 10.0 * magnitude;
}

// The multiples k * step within [lo, hi], computed from k so that no error
// accumulates.
std::vector<double> multiplesWithin(double lo, double hi, double step)
{
    std::vector<double> values;
    // The 1e-9 slack absorbs division error: 0.3 / 0.1 is 2.9999999999999996, which would floor to
    // 2 and lose the last tick. The step must be positive.
    const long first = static_cast<long>(std::ceil(lo / step - 1e-9));
    const long last = static_cast<long>(std::floor(hi / step + 1e-9));
    for (long k = first; k <= last; ++k)
        values.push_back(static_cast<double>(k) * step);
    return values;
}

// The decimals needed to print multiples of `step`: 5 gives 0, 2.5 gives 1, 0.002 gives 3, capped
// at 6.
int decimalsOf(double step)
{
    int decimals = 0;
    double scaled = step;
    while (decimals < 6 && std::abs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, scaled)) {
        scaled *= 10.0;
        ++decimals;
    }
    return decimals;
}

constexpr double kMostLinesPerFamily = 30.0;

// Tries step times 1, 2, 5, 10, 20, 50, ... until the span holds at most 30 steps. Example: an
// enthalpy span of 400 with step 10 gives 40 lines, so step 20 (20 lines) is returned. The factor
// guard ends the loop for any span too wide to fit.
double widenedStep(double step, double span)
{
    for (double factor = 1.0;; factor *= 10.0)
        for (double m : {1.0, 2.0, 5.0})
            if (span / (step * factor * m) <= kMostLinesPerFamily || factor > 1e6)
                return step * factor * m;
}

// `count` points evenly from lo to hi, both ends included; lo may exceed hi for a descending run.
// Every caller passes at least 6.
std::vector<double> spread(double lo, double hi, int count)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(lo + (hi - lo) * static_cast<double>(i) / static_cast<double>(count - 1));
    return values;
}

// Where a decreasing function crosses zero in [lo, hi], f(lo) > 0 >= f(hi).
double crossing(double lo, double hi, const std::function<double(double)>& f)
{
    for (int i = 0; i < kBisections; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (f(mid) > 0.0)
            lo = mid;
        else
            hi = mid;
    }
    // hi is returned, the side where f is at or below zero, so the result never lies on the
    // positive side.
    return hi;
}

// Draws one chart; build moves the chart out, so each Builder serves a single build. It keeps a
// reference to the settings, which must outlive it.
class Builder {
public:
    Builder(const ChartSettings& settings, BuildStats* stats)
        : settings_(settings),
          geometry_(settings),
          relations_(settings.pressureMmHg, settings.units),
          words_(chartWords(settings.language, settings.units, settings.pressureMmHg)),
          plot_{geometry_.left(), geometry_.top(), geometry_.right(), geometry_.bottom()},
          labels_(Box{0.0, 0.0, settings.layout.width, settings.layout.height}),
          stats_(stats)
    {
        // The chart takes the layout size as given; buildChart has already checked it.
        chart_.width = settings.layout.width;
        chart_.height = settings.layout.height;
        // The saturation curve leaves the plot through its top at the dew
        // point of the highest humidity, or reaches the right edge below it.
        const double r = ranges().dryBulbMax;
        // Example: if saturation at the right edge lies above humidityMax, the curve is cut at the
        // dew point of humidityMax, or at the right edge when that dew point is unknown.
        saturationEnd_ = r;
        if (auto top = saturationAt(r); top && *top > ranges().humidityMax)
            saturationEnd_ = relations_.dewPoint(ranges().humidityMax).value_or(r);
        // About one sample per 12 pixels of plot width, kept within 16..100: a 600-pixel plot
        // gives 50.
        samples_ = std::clamp(static_cast<int>((plot_.x1 - plot_.x0) / 12.0), 16, 100);
    }

    Chart build(const StateTrail& trail, const ProcessPicture* process = nullptr)
    {
        // Primitives are drawn in the order they are added, so the comfort zone goes first to lie
        // under every line.
        if (settings_.comfortZone)
            addComfortZone();
        addDryBulbGrid();
        addHumidityGrid();
        addVolumeLines();
        addEnthalpyLines();
        addWetBulbLines();
        addRelativeHumidityLines();
        addSaturation();
        addFrameAndAxes();
        // Frame, ticks, titles and legend reserve their boxes before the pending line labels are
        // placed, so those labels keep clear of them.
        addLegend();
        placePendingLabels();
        // Trail and process come after label placement: they are not reserved in the placer and
        // draw over the lines; both also read legendBox_, which addLegend has set.
        addTrail(trail);
        if (process != nullptr)
            addProcess(*process);
        if (stats_)
            stats_->relationCalls = relations_.calls();
        return std::move(chart_);
    }

private:
    struct PendingLabel {
        std::vector<Text> candidates; // tried in order; the first that fits is drawn
    };

    const ChartRanges& ranges() const { return settings_.ranges; }
    bool japanese() const { return settings_.language == Language::Japanese; }

    std::optional<double> saturationAt(double dryBulb)
    {
        // Keyed by the exact dry bulb; a missing saturation value is cached too, so it is not
        // asked for again.
        if (auto it = saturationCache_.find(dryBulb); it != saturationCache_.end())
            return it->second;
        auto value = relations_.saturationHumidity(dryBulb);
        saturationCache_.emplace(dryBulb, value);
        return value;
    }

    PixelPoint pixel(DataPoint p) const { return geometry_.toPixel(p.dryBulb, p.humidity); }

    // Draws the parts of a curve inside the plot; returns them.
    std::vector<std::vector<PixelPoint>> addCurve(const std::vector<DataPoint>& data, const Pen& pen, Feature feature,
                                                  double value)
    {
        std::vector<PixelPoint> points;
        points.reserve(data.size());
        for (const DataPoint& p : data)
            points.push_back(pixel(p));
        auto parts = clipPolyline(points, plot_);
        for (auto& part : parts)
            chart_.primitives.push_back(Polyline{part, pen, feature, value});
        return parts;
    }

    // The returned text always has a halo and the LineLabel feature, with `of` kept in labelOf;
    // callers that need another feature overwrite it after the call.
    Text label(PixelPoint at, std::string text, HAnchor h, VAnchor v, Color color, Feature of, double value,
               double size = kLabelFont) const
    {
        Text t;
        t.at = at;
        t.text = std::move(text);
        t.fontSize = size;
        t.hAnchor = h;
        t.vAnchor = v;
        t.color = color;
        t.feature = Feature::LineLabel;
        t.labelOf = of;
        t.value = value;
        t.halo = true;
        return t;
    }

    // Draws the text unconditionally and reserves its box, so later candidates through tryPlace
    // avoid it.
    void placeNow(Text t)
    {
        labels_.reserve(textBox(t));
        chart_.primitives.push_back(std::move(t));
    }

    void addDryBulbGrid()
    {
        // Aims for a tick about every 55 pixels: a 600-pixel plot over 0..50 degC gives 10.9
        // steps, so the step is 5.
        const double step = niceStep(ranges().dryBulbMax - ranges().dryBulbMin, (plot_.x1 - plot_.x0) / 55.0);
        dryBulbTicks_ = multiplesWithin(ranges().dryBulbMin, ranges().dryBulbMax, step);
        dryBulbDecimals_ = decimalsOf(step);
        for (double t : dryBulbTicks_) {
            // Each vertical line stops at saturation, or at the plot's top where saturation is
            // unknown or higher.
            const double top = std::min(saturationAt(t).value_or(ranges().humidityMax), ranges().humidityMax);
            addCurve({{t, 0.0}, {t, top}}, kGridPen, Feature::DryBulbGrid, t);
        }
    }

    void addHumidityGrid()
    {
        // Aims for a humidity tick about every 60 pixels of plot height, counted from zero.
        const double step = niceStep(ranges().humidityMax, (plot_.y1 - plot_.y0) / 60.0);
        humidityTicks_ = multiplesWithin(0.0, ranges().humidityMax, step);
        humidityDecimals_ = decimalsOf(step);
        for (double x : humidityTicks_) {
            // Zero lies on the bottom edge, which the frame already draws.
            if (x <= 0.0)
                continue;
            const auto dew = relations_.dewPoint(x);
            // A horizontal line begins on the saturation curve at its dew point, pulled in to the
            // left edge; with no dew point, or one at or beyond the right edge, it has no part
            // inside the plot.
            if (!dew || *dew >= ranges().dryBulbMax)
                continue;
            addCurve({{std::max(*dew, ranges().dryBulbMin), x}, {ranges().dryBulbMax, x}}, kGridPen,
                     Feature::HumidityGrid, x);
        }
    }

    void addSaturation()
    {
        std::vector<DataPoint> data;
        // Dry bulbs without a saturation value are skipped, so the curve joins the neighbouring
        // samples across them.
        for (double t : spread(ranges().dryBulbMin, saturationEnd_, samples_))
            if (auto x = saturationAt(t))
                data.push_back({t, *x});
        addCurve(data, kSaturationPen, Feature::Saturation, 100.0);
    }

    void addRelativeHumidityLines()
    {
        for (int rh = 10; rh <= 90; rh += 10) {
            std::vector<DataPoint> data;
            for (double t : spread(ranges().dryBulbMin, ranges().dryBulbMax, samples_)) {
                auto x = relations_.humidity(t, rh);
                if (!x)
                    continue;
                data.push_back({t, *x});
                // The sample above the top is kept so clipping ends the line on the top edge.
                if (*x > ranges().humidityMax)
                    break; // the rest lies above the plot
            }
            auto parts = addCurve(data, kRelativeHumidityPen, Feature::RelativeHumidity, rh);
            if (parts.empty())
                continue;
            PendingLabel pending;
            // Candidates are tried in this order; each fraction is a share of the last part's
            // horizontal extent, and the label sits just right of and above that point.
            for (double fraction : {0.82, 0.7, 0.9, 0.55, 0.4}) {
                const auto& part = parts.back();
                const PixelPoint at = pointAlong(part, fraction);
                pending.candidates.push_back(label({at.x + 2.0, at.y - 1.0}, std::to_string(rh) + "%", HAnchor::Left,
                                                   VAnchor::Bottom, kRelativeHumidityColor,
                                                   Feature::RelativeHumidity, rh));
            }
            pending_.push_back(std::move(pending));
        }
    }

    // Wet-bulb lines run from their wet bulb on the saturation curve down to
    // dry air: DB from the closed form at falling humidities.
    void addWetBulbLines()
    {
        // Example: with 5 degC steps, a family spanning 0..35 degC gives eight wet-bulb lines.
        for (double wb : valuesOver(&ChartRelations::wetBulb, 5.0)) {
            const auto saturated = saturationAt(wb);
            if (!saturated)
                continue;
            std::vector<DataPoint> data;
            // Twelve humidities from saturation down to dry air; where the closed form gives no
            // dry bulb the point is left out.
            for (double x : spread(*saturated, 0.0, 12))
                if (auto t = relations_.dryBulbOnWetBulb(wb, x))
                    data.push_back({*t, x});
            const auto parts = addCurve(data, kWetBulbPen, Feature::WetBulb, wb);
            // The first clipped point is the saturated end, the line's upper left; the label
            // extends the line beyond it.
            if (!parts.empty())
                addEndLabel(parts.front(), fixedText(wb, 0), kWetBulbColor, Feature::WetBulb, wb, 4.0);
        }
    }

    void addEnthalpyLines()
    {
        // Enthalpy steps are 10 in SI units and 5 otherwise, before widening.
        const double step = settings_.units == UnitSystem::SI ? 10.0 : 5.0;
        for (double h : valuesOver(&ChartRelations::enthalpy, step)) {
            // Above saturation the line means nothing: start where it meets the curve.
            auto excess = [&](double t) {
                const auto x = relations_.humidityOnEnthalpy(h, t);
                const auto s = saturationAt(t);
                // Where either value is missing the line counts as below saturation.
                return x && s ? *x - *s : -1.0;
            };
            double start = ranges().dryBulbMin;
            // Only when the left end lies above saturation is a start searched: a line above
            // saturation over the whole range is skipped, otherwise bisection finds where excess
            // falls to zero.
            if (excess(start) > 0.0) {
                if (excess(ranges().dryBulbMax) > 0.0)
                    continue;
                start = crossing(start, ranges().dryBulbMax, excess);
            }
            std::vector<DataPoint> data;
            for (double t : spread(start, ranges().dryBulbMax, 12))
                if (auto x = relations_.humidityOnEnthalpy(h, t))
                    data.push_back({t, *x});
            const auto parts = addCurve(data, kEnthalpyPen, Feature::Enthalpy, h);
            if (!parts.empty())
                addEndLabel(parts.front(), fixedText(h, 0), kEnthalpyColor, Feature::Enthalpy, h, 16.0);
        }
    }

    // Volume lines: DB from the closed form at rising humidities, up to
    // saturation.
    void addVolumeLines()
    {
        // Volume values step by 0.01 before widening, and are printed with two decimals.
        for (double v : valuesOver(&ChartRelations::volume, 0.01)) {
            auto room = [&](double x) {
                const auto t = relations_.dryBulbOnVolume(v, x);
                const auto s = t ? saturationAt(*t) : std::nullopt;
                // Room left under saturation at the line's dry bulb for humidity x; -1 when either
                // value is unknown, so such a point counts as past saturation.
                return s ? *s - x : -1.0;
            };
            double end = ranges().humidityMax;
            // If the top of the range is past saturation, the line ends where room reaches zero; a
            // line with no room even at dry air is skipped. Room falls as x rises, as crossing
            // requires.
            if (room(end) < 0.0) {
                if (room(0.0) <= 0.0)
                    continue;
                end = crossing(0.0, end, room);
            }
            std::vector<DataPoint> data;
            for (double x : spread(0.0, end, 10))
                if (auto t = relations_.dryBulbOnVolume(v, x))
                    data.push_back({*t, x});
            const auto parts = addCurve(data, kVolumePen, Feature::Volume, v);
            if (parts.empty())
                continue;
            // The label stands beside the line's foot on the bottom edge, or
            // inside the right edge where the line leaves the plot there.
            const PixelPoint foot = parts.front().front();
            // Half a pixel of slack, since clipping can leave the foot a little short of the right
            // edge.
            const bool onRightEdge = foot.x >= plot_.x1 - 0.5;
            const double dx = onRightEdge ? -3.0 : 3.0;
            const HAnchor h = onRightEdge ? HAnchor::Right : HAnchor::Left;
            PendingLabel pending;
            // The second candidate is raised 13 pixels further, for when the first overlaps.
            for (double dy : {-3.0, -16.0})
                pending.candidates.push_back(label({foot.x + dx, foot.y + dy}, fixedText(v, 2), h, VAnchor::Bottom,
                                                   kVolumeColor, Feature::Volume, v));
            pending_.push_back(std::move(pending));
        }
    }

    // The multiples of `step` a property takes over the region under the
    // saturation curve: it grows with dry bulb and humidity, so the least is
    // at dry air on the left edge and the greatest at the top of the right.
    // On a wide range the step grows by 2, 5, 10, ... so that no more than
    // kMostLinesPerFamily lines of one family crowd the plot.
    std::vector<double> valuesOver(std::optional<double> (ChartRelations::*property)(double, double), double step)
    {
        // The property is called with a dry bulb and a humidity; either end being unknown leaves
        // the family empty.
        const auto lowest = (relations_.*property)(ranges().dryBulbMin, 0.0);
        const auto highest = (relations_.*property)(ranges().dryBulbMax, topHumidityAtRightEdge());
        if (!lowest || !highest)
            return {};
        return multiplesWithin(*lowest, *highest, widenedStep(step, *highest - *lowest));
    }

    double topHumidityAtRightEdge()
    {
        // The highest humidity the plot shows at its right edge: saturation there, or the top edge
        // when that is lower or unknown.
        return std::min(ranges().humidityMax, saturationAt(ranges().dryBulbMax).value_or(ranges().humidityMax));
    }

    static PixelPoint pointAlong(const std::vector<PixelPoint>& part, double fraction)
    {
        // The target x is taken across the part's first and last points; the first segment whose x
        // range holds it gives the y by linear interpolation. A vertical segment yields its start,
        // and no match yields the last point.
        const double x = part.front().x + fraction * (part.back().x - part.front().x);
        for (std::size_t i = 1; i < part.size(); ++i) {
            const PixelPoint a = part[i - 1];
            const PixelPoint b = part[i];
            if ((a.x <= x && x <= b.x) || (b.x <= x && x <= a.x)) {
                const double f = b.x == a.x ? 0.0 : (x - a.x) / (b.x - a.x);
                return {x, a.y + f * (b.y - a.y)};
            }
        }
        return part.back();
    }

    // A label beyond the upper-left end of a line, continuing its direction.
    void addEndLabel(const std::vector<PixelPoint>& part, std::string text, Color color, Feature of, double value,
                     double distance)
    {
        const PixelPoint a = part.front();
        // Unit direction from the second point back to the first, so the label moves outward past
        // the end; a zero-length segment leaves the direction at zero.
        const PixelPoint b = part[1];
        const double length = std::hypot(a.x - b.x, a.y - b.y);
        const double dx = length > 0.0 ? (a.x - b.x) / length : 0.0;
        const double dy = length > 0.0 ? (a.y - b.y) / length : 0.0;
        PendingLabel pending;
        // Three positions at growing distances along the extension, then a fallback just left of
        // and above the end.
        for (double d : {distance, distance + 8.0, distance + 16.0})
            pending.candidates.push_back(label({a.x + d * dx, a.y + d * dy}, text, HAnchor::Center, VAnchor::Middle,
                                               color, of, value));
        pending.candidates.push_back(label({a.x - 3.0, a.y - 2.0}, text, HAnchor::Right, VAnchor::Bottom, color, of,
                                           value));
        pending_.push_back(std::move(pending));
    }

    void placePendingLabels()
    {
        // Families are placed in the order their lines were added (volume, enthalpy, wet bulb,
        // relative humidity), so earlier ones win contested space; a label whose candidates all
        // collide is left out.
        for (const PendingLabel& pending : pending_)
            for (const Text& candidate : pending.candidates)
                if (labels_.tryPlace(candidate)) {
                    chart_.primitives.push_back(candidate);
                    break;
                }
    }

    void addFrameAndAxes()
    {
        const Box& p = plot_;
        chart_.primitives.push_back(
            Polyline{{{p.x0, p.y0}, {p.x1, p.y0}, {p.x1, p.y1}, {p.x0, p.y1}, {p.x0, p.y0}}, kFramePen, Feature::Frame});
        // A thin band along the bottom edge is reserved so no line label sits on the axis.
        labels_.reserve(Box{p.x0 - 1.0, p.y1 - 1.0, p.x1 + 1.0, p.y1 + 1.0});
        for (double t : dryBulbTicks_) {
            const double x = geometry_.toPixel(t, 0.0).x;
            chart_.primitives.push_back(
                Polyline{{{x, p.y1}, {x, p.y1 + 5.0}}, kFramePen, Feature::AxisTick, t});
            Text tick = label({x, p.y1 + 7.0}, fixedText(t, dryBulbDecimals_), HAnchor::Center, VAnchor::Top, kInk,
                              Feature::DryBulbGrid, t, kTickFont);
            tick.feature = Feature::AxisTick;
            placeNow(tick);
        }
        for (double x : humidityTicks_) {
            // Humidity ticks stand on the right edge, so their height is taken at dryBulbMax.
            const double y = geometry_.toPixel(ranges().dryBulbMax, x).y;
            chart_.primitives.push_back(
                Polyline{{{p.x1, y}, {p.x1 + 5.0, y}}, kFramePen, Feature::AxisTick, x});
            Text tick = label({p.x1 + 7.0, y}, fixedText(x, humidityDecimals_), HAnchor::Left, VAnchor::Middle, kInk,
                              Feature::HumidityGrid, x, kTickFont);
            tick.feature = Feature::AxisTick;
            placeNow(tick);
        }
        Text bottomTitle = label({(p.x0 + p.x1) / 2.0, p.y1 + 26.0}, words_.dryBulbAxis, HAnchor::Center,
                                 VAnchor::Top, kInk, Feature::Frame, 0.0, kAxisTitleFont);
        bottomTitle.feature = Feature::AxisTitle;
        placeNow(bottomTitle);
        // The side title is rotated and added directly; its vertical strip, 60 to 76 pixels right
        // of the plot, is reserved by hand below.
        Text sideTitle = label({p.x1 + 68.0, (p.y0 + p.y1) / 2.0}, words_.humidityAxis, HAnchor::Center,
                               VAnchor::Middle, kInk, Feature::Frame, 0.0, kAxisTitleFont);
        sideTitle.feature = Feature::AxisTitle;
        sideTitle.rotation = -90.0;
        chart_.primitives.push_back(sideTitle);
        labels_.reserve(Box{p.x1 + 60.0, p.y0, p.x1 + 76.0, p.y1});
        Text title = label({settings_.layout.width / 2.0, 12.0}, words_.title, HAnchor::Center, VAnchor::Top, kInk,
                           Feature::Frame, 0.0, kTitleFont);
        title.feature = Feature::Title;
        title.bold = true;
        placeNow(title);
    }

    // The legend sits in the top-left corner of the plot, which lies above
    // the saturation curve on any sensible range.
    void addLegend()
    {
        struct Entry {
            // References into words_ and the file's pen constants, which outlive this array.
            const std::string& text;
            const Pen& pen;
            Feature feature;
        };
        const Entry entries[] = {
            {words_.saturation, kSaturationPen, Feature::Saturation},
            {words_.relativeHumidity, kRelativeHumidityPen, Feature::RelativeHumidity},
            {words_.wetBulb, kWetBulbPen, Feature::WetBulb},
            {words_.enthalpy, kEnthalpyPen, Feature::Enthalpy},
            {words_.volume, kVolumePen, Feature::Volume},
        };
        // Rows are 16 pixels apart from 12 below the plot's top: five entries end at y0 + 92, and
        // the box below ends at y0 + 84.
        double y = plot_.y0 + 12.0;
        const double x = plot_.x0 + 10.0;
        for (const Entry& e : entries) {
            Polyline sample{{{x, y}, {x + 26.0, y}}, e.pen, Feature::Legend};
            sample.labelOf = e.feature;
            chart_.primitives.push_back(sample);
            Text t = label({x + 32.0, y}, e.text, HAnchor::Left, VAnchor::Middle, kInk, e.feature, 0.0, kLabelFont + 1);
            t.feature = Feature::Legend;
            // The sample line's box is reserved separately from its text.
            labels_.reserve(Box{x - 2.0, y - 7.0, x + 30.0, y + 7.0});
            placeNow(t);
            // The box's right edge grows to the widest entry text.
            legendBox_.x1 = std::max(legendBox_.x1, textBox(t).x1);
            y += 16.0;
        }
        legendBox_ = Box{x - 2.0, plot_.y0, legendBox_.x1, y - 8.0};
    }

    void addTrail(const StateTrail& trail)
    {
        const auto& states = trail.states();
        if (states.empty())
            return;
        std::vector<DataPoint> path;
        for (const MoistAirState& s : states)
            path.push_back({s.dryBulb, s.humidity});
        // A trail line needs two states; a single state is drawn only as the newest.
        if (path.size() >= 2)
            addCurve(path, Pen{kTrailColor, 1.5, Dash::Solid}, Feature::Trail, 0.0);
        // Dots on every state but the newest, each with its index as value.
        for (std::size_t i = 0; i + 1 < states.size(); ++i)
            addMarker(path[i], MarkerShape::Dot, 3.0, kTrailColor, Feature::StatePoint, static_cast<double>(i));
        std::vector<PixelPoint> trailPoints;
        for (const DataPoint& d : path)
            trailPoints.push_back(pixel(d));
        // The newest state gets the index states.size() - 1, matching the dot numbering.
        addNewestState(states.back(), static_cast<double>(states.size() - 1), trailPoints);
    }

    void addMarker(DataPoint at, MarkerShape shape, double radius, Color color, Feature feature, double value)
    {
        const PixelPoint p = pixel(at);
        // A marker whose pixel lies outside the plot is dropped rather than clipped.
        if (geometry_.insidePlot(p))
            chart_.primitives.push_back(Marker{p, shape, radius, color, feature, value});
    }

    // The newest state: its point, the line to its dew point on the
    // saturation curve, the line along its wet bulb up to saturation, and
    // its seven values beside it.
    void addNewestState(const MoistAirState& s, double index, const std::vector<PixelPoint>& trailPoints)
    {
        const Pen guide{kStateColor, 1.2, Dash::Dashed};
        // A horizontal dashed line at the state's humidity, from its dry bulb to its dew point.
        addCurve({{s.dryBulb, s.humidity}, {s.dewPoint, s.humidity}}, guide, Feature::StateDewPoint, index);
        addMarker({s.dewPoint, s.humidity}, MarkerShape::Ring, 4.0, kStateColor, Feature::StateDewPoint, index);
        if (const auto saturated = saturationAt(s.wetBulb)) {
            std::vector<DataPoint> data{{s.dryBulb, s.humidity}};
            // Six humidities from the state's up to saturation along its wet bulb; the first
            // equals the state's own, already the line's start, and is skipped.
            for (double x : spread(s.humidity, *saturated, 6))
                if (auto t = relations_.dryBulbOnWetBulb(s.wetBulb, x); t && x != s.humidity)
                    data.push_back({*t, x});
            addCurve(data, guide, Feature::StateWetBulb, index);
            addMarker({s.wetBulb, *saturated}, MarkerShape::Ring, 4.0, kStateColor, Feature::StateWetBulb, index);
        }
        addMarker({s.dryBulb, s.humidity}, MarkerShape::Dot, 4.5, kStateColor, Feature::StatePoint, index);
        // The trail, the dew-point mark and the wet-bulb mark are all points the values must not
        // cover.
        std::vector<PixelPoint> keepClear = trailPoints;
        keepClear.push_back(pixel({s.dewPoint, s.humidity}));
        if (const auto saturated = saturationAt(s.wetBulb))
            keepClear.push_back(pixel({s.wetBulb, *saturated}));
        addStateValues(s, index, keepClear);
    }

    // The values stand beside the newest point, on the first side where
    // they cover none of the marked points and not the legend.
    void addStateValues(const MoistAirState& s, double index, const std::vector<PixelPoint>& keepClear)
    {
        const auto lines = stateValueLines(s, settings_.units, settings_.language);
        // Lines are 1.3 font sizes apart, 14.3 pixels at size 11, so seven lines stand about 100
        // pixels high.
        const double lineHeight = kStateFont * 1.3;
        double width = 0.0;
        for (const std::string& line : lines) {
            Text probe;
            probe.text = line;
            probe.fontSize = kStateFont;
            width = std::max(width, textBox(probe).x1 - textBox(probe).x0);
        }
        const double height = lineHeight * static_cast<double>(lines.size());
        const PixelPoint p = pixel({s.dryBulb, s.humidity});
        const double gap = 12.0;
        // Tried in order: right and centred, left and centred, above right, below right, above
        // left, below left, each 12 pixels from the point.
        const PixelPoint corners[] = {
            {p.x + gap, p.y - height / 2.0}, {p.x - gap - width, p.y - height / 2.0},
            {p.x + gap, p.y - height - gap}, {p.x + gap, p.y + gap},
            {p.x - gap - width, p.y - height - gap}, {p.x - gap - width, p.y + gap},
        };
        auto boxAt = [&](PixelPoint c) {
            // The box is pulled 4 pixels inside the plot; the max keeps the clamp's bounds ordered
            // when the box is wider or taller than the plot, pinning it to the top-left.
            const double x0 = std::clamp(c.x, plot_.x0 + 4.0, std::max(plot_.x0 + 4.0, plot_.x1 - 4.0 - width));
            const double y0 = std::clamp(c.y, plot_.y0 + 4.0, std::max(plot_.y0 + 4.0, plot_.y1 - 4.0 - height));
            return Box{x0, y0, x0 + width, y0 + height};
        };
        auto clear = [&](const Box& box) {
            // A point within 5 pixels of the box counts as covered.
            const Box margin{box.x0 - 5.0, box.y0 - 5.0, box.x1 + 5.0, box.y1 + 5.0};
            for (const PixelPoint& q : keepClear)
                if (margin.contains(Box{q.x, q.y, q.x, q.y}))
                    return false;
            return !box.overlaps(legendBox_);
        };
        // When no side is clear, the first one is used.
        Box chosen = boxAt(corners[0]);
        for (const PixelPoint& c : corners)
            if (clear(boxAt(c))) {
                chosen = boxAt(c);
                break;
            }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            Text t = label({chosen.x0, chosen.y0 + lineHeight * static_cast<double>(i)}, lines[i], HAnchor::Left,
                           VAnchor::Top, kStateColor, Feature::StateValues, index, kStateFont);
            t.feature = Feature::StateValues;
            // The value holds the line's index, in place of the state index passed to label.
            t.value = static_cast<double>(i);
            chart_.primitives.push_back(t);
        }
    }

    // The comfort zone: between its two dry bulbs and its two relative
    // humidities, shaded under every line, with its name inside.
    void addComfortZone()
    {
        double dbLow = 0.0, dbHigh = 0.0, rhLow = 0.0, rhHigh = 0.0;
        // The library fills in the zone's two dry bulbs and two relative humidities.
        vapcore_comfort_zone(&dbLow, &dbHigh, &rhLow, &rhHigh);
        constexpr int kSteps = 12;
        std::vector<PixelPoint> outline;
        // The outline runs along the lower relative humidity from dbLow to dbHigh, then back along
        // the upper one, closing the ring; points without a humidity are left out.
        for (int i = 0; i <= kSteps; ++i) {
            const double db = dbLow + (dbHigh - dbLow) * i / kSteps;
            if (auto x = relations_.humidity(db, rhLow))
                outline.push_back(pixel({db, *x}));
        }
        for (int i = kSteps; i >= 0; --i) {
            const double db = dbLow + (dbHigh - dbLow) * i / kSteps;
            if (auto x = relations_.humidity(db, rhHigh))
                outline.push_back(pixel({db, *x}));
        }
        // The polygon is clipped to the plot; when nothing is left the zone and its name are both
        // skipped.
        const std::vector<PixelPoint> inside = clipPolygon(outline, plot_);
        if (inside.empty())
            return;
        Polyline zone{inside, Pen{kComfortEdge, 1.0, Dash::Solid}, Feature::ComfortZone, 0.0};
        zone.fill = kComfortFill;
        chart_.primitives.push_back(zone);
        const double middle = 0.5 * (dbLow + dbHigh);
        const auto low = relations_.humidity(middle, rhLow);
        const auto high = relations_.humidity(middle, rhHigh);
        if (!low || !high)
            return;
        // The name sits at the middle dry bulb, halfway between the two boundary humidities, and
        // only when that point is inside the plot.
        const PixelPoint at = pixel({middle, 0.5 * (*low + *high)});
        if (!geometry_.insidePlot(at))
            return;
        Text name = label(at, japanese() ? "快適域" : "comfort", HAnchor::Center, VAnchor::Middle, kComfortEdge,
                          Feature::ComfortZone, 0.0, kLabelFont);
        name.feature = Feature::ComfortZone;
        // The name lies on the shading and has no halo.
        name.halo = false;
        chart_.primitives.push_back(name);
    }

    DataPoint dataOf(const MoistAirState& s) const { return {s.dryBulb, s.humidity}; }

    // The arrow's head: two wings back from the tip along the shaft.
    void addArrowHead(PixelPoint tail, PixelPoint tip, const Pen& pen)
    {
        const double dx = tip.x - tail.x;
        const double dy = tip.y - tail.y;
        const double length = std::hypot(dx, dy);
        // The negated test also rejects a NaN length; a tip outside the plot gets no head.
        if (!(length > 0.0) || !geometry_.insidePlot(tip))
            return;
        const double angle = kArrowHeadHalfAngle * 3.14159265358979323846 / 180.0;
        const double ux = dx / length;
        const double uy = dy / length;
        auto wing = [&](double turn) {
            const double c = std::cos(turn), s = std::sin(turn);
            // Each wing is the unit direction rotated by ±angle and stepped back from the tip by
            // the head length.
            return PixelPoint{tip.x - kArrowHeadLength * (c * ux - s * uy),
                              tip.y - kArrowHeadLength * (s * ux + c * uy)};
        };
        chart_.primitives.push_back(Polyline{{wing(angle), tip, wing(-angle)}, pen, Feature::ProcessArrow, 1.0});
    }

    void addProcess(const ProcessPicture& process)
    {
        const Pen shaft{kProcessColor, 2.2, Dash::Solid};
        const Pen guide{kProcessColor, 1.4, Dash::Dashed};
        const DataPoint from = dataOf(process.from);
        const DataPoint to = dataOf(process.to);
        // A mix without its second inlet is drawn like any other process, as an arrow.
        if (process.shape == ProcessShape::Mix && process.second) {
            addCurve({from, dataOf(*process.second)}, guide, Feature::ProcessMixLine, 0.0);
            // Marker values: 0 for the first inlet, 2 for the second, 1 for the mixed result.
            addMarker(from, MarkerShape::Dot, 4.0, kProcessColor, Feature::ProcessPoint, 0.0);
            addMarker(dataOf(*process.second), MarkerShape::Dot, 4.0, kProcessColor, Feature::ProcessPoint, 2.0);
            addMarker(to, MarkerShape::Ring, 5.5, kProcessColor, Feature::ProcessPoint, 1.0);
        } else {
            addCurve({from, to}, shaft, Feature::ProcessArrow, 0.0);
            addArrowHead(pixel(from), pixel(to), shaft);
            // The dashed guide runs from the outlet to the adp point, ringed with value 2.
            if (process.shape == ProcessShape::Coil && process.adp) {
                addCurve({to, dataOf(*process.adp)}, guide, Feature::ProcessAdpLine, 0.0);
                addMarker(dataOf(*process.adp), MarkerShape::Ring, 4.5, kProcessColor, Feature::ProcessPoint, 2.0);
            }
            addMarker(from, MarkerShape::Dot, 4.0, kProcessColor, Feature::ProcessPoint, 0.0);
        }
        addProcessFigures(process.figures);
    }

    // The figures stand in the plot's top-left corner, above the saturation
    // curve where no state lies, below the legend.
    void addProcessFigures(const std::vector<std::string>& lines)
    {
        const double lineHeight = kStateFont * 1.3;
        // The figures start 8 pixels below the legend, or below the plot's top if that is lower.
        const double top = std::max(plot_.y0, legendBox_.y1) + 8.0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            Text t = label({plot_.x0 + 8.0, top + lineHeight * static_cast<double>(i)}, lines[i],
                           HAnchor::Left, VAnchor::Top, kProcessColor, Feature::ProcessFigures,
                           static_cast<double>(i), kStateFont);
            t.feature = Feature::ProcessFigures;
            chart_.primitives.push_back(t);
        }
    }

    const ChartSettings& settings_;
    ChartGeometry geometry_;
    ChartRelations relations_;
    ChartWords words_;
    Box plot_;
    LabelPlacer labels_;
    BuildStats* stats_;
    Chart chart_;
    std::vector<PendingLabel> pending_;
    Box legendBox_;
    // Saturation humidities by dry bulb: the grid, the curve and the line
    // ends ask for the same temperatures.
    std::map<double, std::optional<double>> saturationCache_;
    double saturationEnd_ = 0.0;
    int samples_ = 16;
    std::vector<double> dryBulbTicks_;
    std::vector<double> humidityTicks_;
    int dryBulbDecimals_ = 0;
    int humidityDecimals_ = 0;
};

// Only the message, centred; a width or height that is not finite, below 1 or above
// kLargestPicture is replaced by the default layout's size.
Chart messageChart(const ChartSettings& settings, const std::string& message)
{
    Chart chart;
    const bool usable = std::isfinite(settings.layout.width) && std::isfinite(settings.layout.height) &&
                        settings.layout.width >= 1.0 && settings.layout.height >= 1.0 &&
                        settings.layout.width <= kLargestPicture && settings.layout.height <= kLargestPicture;
    const PlotLayout fallback;
    chart.width = usable ? settings.layout.width : fallback.width;
    chart.height = usable ? settings.layout.height : fallback.height;
    Text t;
    t.at = {chart.width / 2.0, chart.height / 2.0};
    t.text = message;
    t.fontSize = kAxisTitleFont;
    t.hAnchor = HAnchor::Center;
    t.vAnchor = VAnchor::Middle;
    t.color = kStateColor;
    t.feature = Feature::Message;
    chart.primitives.push_back(t);
    return chart;
}

} // namespace

// The settings are checked before a Builder is made, so the builder only ever sees settings that
// passed.
Chart buildChart(const ChartSettings& settings, const StateTrail& trail, BuildStats* stats)
{
    const SettingsCheck check = checkChartSettings(settings);
    if (!check.ok())
        return messageChart(settings, check.message);
    return Builder(settings, stats).build(trail);
}

// As the other buildChart, with the process drawn after the trail; the process is read only during
// this call.
Chart buildChart(const ChartSettings& settings, const StateTrail& trail, const ProcessPicture& process,
                 BuildStats* stats)
{
    const SettingsCheck check = checkChartSettings(settings);
    if (!check.ok())
        return messageChart(settings, check.message);
    return Builder(settings, stats).build(trail, &process);
}

} // namespace hygrel::chart
