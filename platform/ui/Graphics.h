// Drawing: the pen, brush and font of a canvas, the canvas itself, the
// paint box that hands its canvas to OnPaint, and an off-screen bitmap that
// draws the same way and saves itself as PNG.
#pragma once

#include "Controls.h"

#include <memory>
#include <vector>

namespace ui {

struct TPoint {
    int X = 0;
    int Y = 0;
};

struct TSize {
    int cx = 0;
    int cy = 0;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psClear };
enum TBrushStyle { bsSolid, bsClear };

// What a canvas draws lines with; read at each drawing call.
struct TPen {
    TColor Color = clBlack;
    int Width = 1; // pixels
    TPenStyle Style = psSolid;
};

// What a canvas fills shapes and the band behind opaque text with.
struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

// The font of a canvas. Height is the character height in pixels, written
// negative as the class library writes it; Orientation is the angle of the
// text's baseline in tenths of a degree, counter-clockwise.
struct TCanvasFont {
    String Name = "Tahoma";
    int Height = -12;
    bool Bold = false;
    TColor Color = clBlack;
    int Orientation = 0;
};

// A drawing surface: lines from the pen position, polylines, ellipses and
// rectangles with the pen and the brush, texts in the font. TextOut puts the
// top-left corner of the text's cell at (x, y), turned about that point by
// the font's Orientation; with a solid brush the cell is filled first.
// Coordinates are pixels of the surface, origin at its top-left corner.
class TCanvas {
public:
    // Draws on the window system's surface, which outlives the canvas.
    explicit TCanvas(NativeCanvas surface);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen* Pen() { return &pen_; }
    TBrush* Brush() { return &brush_; }
    TCanvasFont* Font() { return &font_; }

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(const std::vector<TPoint>& points);
    void Ellipse(int left, int top, int right, int bottom);
    void FillRect(int left, int top, int right, int bottom); // brush only, right and bottom excluded
    void TextOut(int x, int y, const String& text);
    TSize TextExtent(const String& text);
    int TextWidth(const String& text) { return TextExtent(text).cx; }
    int TextHeight(const String& text) { return TextExtent(text).cy; }
    TPoint PenPos() const { return penPos_; }

private:
    NativeCanvas surface_;
    TPen pen_;
    TBrush brush_;
    TCanvasFont font_;
    TPoint penPos_;
};

// A control that draws itself through OnPaint on its Canvas, which exists
// only while OnPaint runs. A press inside it reaches OnMouseDown.
class TPaintBox : public TControl {
public:
    explicit TPaintBox(TComponent* owner);
    ~TPaintBox() override;
    TCanvas* Canvas() const { return canvas_; }
    // Asks for OnPaint to run soon; Repaint runs it before returning where
    // the window system allows.
    void Invalidate();

    TNotifyEvent OnPaint;

    bool SetLayoutEvent(const String& name, const TEventHandler& handler) override;

    // Runs OnPaint on the given canvas (for the backend's paint handling).
    void PaintOn(TCanvas& canvas);

private:
    TCanvas* canvas_ = nullptr;
};

// An off-screen picture of a fixed size, white at first, drawn on through
// its Canvas.
class TBitmap {
public:
    TBitmap(int width, int height);
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    int Width() const { return width_; }
    int Height() const { return height_; }
    TCanvas* Canvas() { return canvas_.get(); }
    // The colour of one pixel as 0x00BBGGRR (what has been drawn so far).
    TColor Pixel(int x, int y);
    // Writes the picture as a PNG file, through a temporary file renamed
    // over the target when complete; false with the reason in `error`.
    bool SaveToPngFile(const String& path, String& error);

private:
    // The picture as the backend keeps it; only the backend looks inside.
    struct Native;

private:
    int width_;
    int height_;
    std::unique_ptr<Native> native_;
    std::unique_ptr<TCanvas> canvas_;
};

} // namespace ui
