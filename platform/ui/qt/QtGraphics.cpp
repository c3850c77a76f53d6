// The canvas over a QPainter, the paint box's widget and the off-screen
// bitmap over a QImage.
#include "Graphics.h"

#include "QtBridge.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QSaveFile>

#include <algorithm>
#include <cstdlib>

namespace ui {

namespace {

// Resolves a TColor against a default palette, so palette-based colours follow Qt's defaults
// rather than any widget's.
QColor rgbOf(TColor color) { return colorOf(color, QPalette()); }

QPen qtPen(const TPen& pen)
{
    if (pen.Style == psClear)
        return QPen(Qt::NoPen);
    QPen q(rgbOf(pen.Color));
    // A width of 0 or less draws one pixel wide.
    q.setWidth(std::max(1, pen.Width));
    switch (pen.Style) {
    case psDash: q.setStyle(Qt::DashLine); break;
    case psDot: q.setStyle(Qt::DotLine); break;
    case psDashDot: q.setStyle(Qt::DashDotLine); break;
    // psSolid and any style not named above draw a solid line.
    default: q.setStyle(Qt::SolidLine); break;
    }
    // Flat caps end a line exactly at its endpoint, without extra length of half the pen width.
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::RoundJoin);
    return q;
}

QBrush qtBrush(const TBrush& brush)
{
    // Any style other than bsClear fills with the solid colour.
    return brush.Style == bsClear ? QBrush(Qt::NoBrush) : QBrush(rgbOf(brush.Color));
}

// Carries only the face, height and bold; TextOut applies the colour and orientation itself.
QFont qtFont(const TCanvasFont& font)
{
    QFont q(toQt(font.Name));
    // A negative Height counts the same as a positive one: -12 and 12 both give 12 pixels.
    q.setPixelSize(std::max(1, std::abs(font.Height)));
    q.setBold(font.Bold);
    return q;
}

} // namespace

// --- TCanvas --------------------------------------------------------------

TCanvas::TCanvas(QPainter* surface) : surface_(surface) {}

// Only moves the pen position; nothing is drawn.
void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

void TCanvas::LineTo(int x, int y)
{
    // The pen is set again on each call, so changes to pen_ between calls take effect.
    surface_->setPen(qtPen(pen_));
    surface_->drawLine(penPos_.X, penPos_.Y, x, y);
    penPos_ = {x, y};
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    // Fewer than two points draw nothing.
    if (points.size() < 2)
        return;
    QPolygon polygon;
    for (const TPoint& p : points)
        polygon << QPoint(p.X, p.Y);
    surface_->setPen(qtPen(pen_));
    surface_->setBrush(Qt::NoBrush);
    surface_->drawPolyline(polygon);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    surface_->setPen(qtPen(pen_));
    surface_->setBrush(qtBrush(brush_));
    // right and bottom are exclusive, while QRect's corner points are inclusive, hence the minus
    // 1. For example, Ellipse(0, 0, 10, 10) fills a 10x10 box.
    surface_->drawEllipse(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void TCanvas::FillRect(int left, int top, int right, int bottom)
{
    // A clear brush, or an empty or inverted rectangle, paints nothing. The pen is never used
    // here.
    if (brush_.Style == bsClear || right <= left || bottom <= top)
        return;
    surface_->fillRect(QRect(left, top, right - left, bottom - top), rgbOf(brush_.Color));
}

// (x, y) is the top-left corner of the text, so the baseline is drawn at the ascent below it.
void TCanvas::TextOut(int x, int y, const String& text)
{
    const QFont font = qtFont(font_);
    const QFontMetrics metrics(font);
    const QString q = toQt(text);
    surface_->save();
    surface_->translate(x, y);
    // Orientation is in tenths of a degree counter-clockwise, while Qt's rotate turns clockwise on
    // a y-down surface. For example, 900 gives -90, and the text runs upward.
    surface_->rotate(-font_.Orientation / 10.0);
    // Only a solid brush paints a background box, sized to the text's advance and height and
    // rotated with it.
    if (brush_.Style == bsSolid)
        surface_->fillRect(QRect(0, 0, metrics.horizontalAdvance(q), metrics.height()), rgbOf(brush_.Color));
    surface_->setFont(font);
    surface_->setPen(rgbOf(font_.Color));
    surface_->drawText(0, metrics.ascent(), q);
    // Restores the transform saved above, so later drawing is not translated or rotated.
    surface_->restore();
}

TSize TCanvas::TextExtent(const String& text)
{
    const QFontMetrics metrics(qtFont(font_));
    // The size of the text unrotated, whatever the Orientation.
    return {metrics.horizontalAdvance(toQt(text)), metrics.height()};
}

// --- TPaintBox ------------------------------------------------------------

namespace {

class PaintBoxWidget : public QWidget {
public:
    explicit PaintBoxWidget(TPaintBox* box) : box_(box) { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Each paint event builds a new painter and canvas that live only for the event, so
        // PaintOn must not keep the canvas.
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        TCanvas canvas(&painter);
        box_->PaintOn(canvas);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // The press is reported and accepted, so it does not reach the form underneath.
        reportMouseDown(box_, event);
        event->accept();
    }

private:
    TPaintBox* box_;
};

} // namespace

TPaintBox::TPaintBox(TComponent* owner) : TControl(owner, new PaintBoxWidget(this)) {}

TPaintBox::~TPaintBox() = default;

// Schedules a repaint; PaintOn runs in a later paint event, not here.
void TPaintBox::Invalidate() { Widget()->update(); }

// --- TBitmap --------------------------------------------------------------

// The picture, and the painter that draws on it while the bitmap lives.
struct TBitmap::Native {
    QImage image;
    // Stays active on the image for the bitmap's whole life, apart from the break inside
    // SaveToPngFile.
    std::unique_ptr<QPainter> painter;
};

// Both sizes are at least 1. native_ is built from width_ and height_, so those members must be
// declared before it.
TBitmap::TBitmap(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      native_(new Native{QImage(width_, height_, QImage::Format_RGB32), nullptr})
{
    // A new QImage's pixels are not initialized, so the bitmap starts white.
    native_->image.fill(Qt::white);
    native_->painter = std::make_unique<QPainter>(&native_->image);
    native_->painter->setRenderHint(QPainter::TextAntialiasing, true);
    canvas_ = std::make_unique<TCanvas>(native_->painter.get());
}

TBitmap::~TBitmap()
{
    // The canvas holds a raw pointer to the painter, so the canvas goes first. The painter then
    // ends before the image it paints on is destroyed.
    canvas_.reset();
    native_->painter.reset();
}

TColor TBitmap::Pixel(int x, int y)
{
    // Any pixel outside the bitmap reads as white.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return clWhite;
    const QRgb rgb = native_->image.pixel(x, y);
    // Packed with red in the low byte: a pure red pixel gives 0x0000FF.
    return static_cast<TColor>(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

bool TBitmap::SaveToPngFile(const String& path, String& error)
{
    QPainter& painter = *native_->painter;
    // Ending the painter makes sure all drawing has reached the image before it is saved.
    painter.end();
    // QSaveFile writes a temporary file and replaces the target only on commit, so a failed save
    // leaves any old file in place.
    QSaveFile file(toQt(path));
    bool saved = file.open(QIODevice::WriteOnly) && native_->image.save(&file, "PNG") && file.commit();
    // Qt gives no error text for some failures, such as a failed encode, so a generic message is
    // used instead.
    if (!saved)
        error = fromQt(file.errorString().isEmpty() ? QStringLiteral("cannot write the picture") : file.errorString());
    // begin resets the painter's settings, so the render hint is set again.
    painter.begin(&native_->image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    return saved;
}

} // namespace ui
