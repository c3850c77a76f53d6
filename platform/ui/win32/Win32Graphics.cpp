// The canvas over a device context (GDI pens, brushes and fonts), the paint
// box drawn by its form through a memory bitmap, the off-screen bitmap as a
// DIB section saved with our own PNG encoder, and the system's file dialog.
#include "Dialogs.h"
#include "Graphics.h"
#include "PngWriter.h"
#include "Win32Bridge.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace ui {

namespace {

// Selects a GDI object into a device context for the length of a scope and
// deletes it afterwards (stock objects are left alone by DeleteObject).
class Selected {
public:
    // The previous object is remembered so the destructor can put it back before deleting the new
    // one.
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), previous_(SelectObject(dc, object)) {}
    ~Selected()
    {
        // The old object goes back first, because DeleteObject does not delete an object that is
        // still selected into a device context.
        SelectObject(dc_, previous_);
        DeleteObject(object_);
    }
    // Copying is barred so that no second guard restores and deletes the same object again.
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ previous_;
};

// A geometric pen draws dashes at every width and ends lines flat.
HPEN makePen(const TPen& pen)
{
    if (pen.Style == psClear)
        return static_cast<HPEN>(GetStockObject(NULL_PEN));
    // Any style not named below, psSolid included, draws as PS_SOLID.
    DWORD style = PS_SOLID;
    switch (pen.Style) {
    case psDash: style = PS_DASH; break;
    case psDot: style = PS_DOT; break;
    case psDashDot: style = PS_DASHDOT; break;
    default: break;
    }
    // A geometric pen takes its colour from a logical brush rather than a plain COLORREF.
    LOGBRUSH brush{BS_SOLID, colorRef(pen.Color), 0};
    // The width is clamped to at least 1, so a Width of 0 or -3 draws one unit wide.
    return ExtCreatePen(PS_GEOMETRIC | style | PS_ENDCAP_FLAT | PS_JOIN_ROUND,
                        static_cast<DWORD>(std::max(1, pen.Width)), &brush, 0, nullptr);
}

HBRUSH makeBrush(const TBrush& brush)
{
    if (brush.Style == bsClear)
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    return CreateSolidBrush(colorRef(brush.Color));
}

HFONT makeFont(const TCanvasFont& font)
{
    // A negative height asks GDI for the character height rather than the cell height; Height 12
    // and -12 both become -12, and 0 becomes -1. Orientation goes in as both escapement and
    // orientation, which GDI reads in tenths of a degree.
    return CreateFontW(-std::max(1, std::abs(font.Height)), 0, font.Orientation, font.Orientation,
                       font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, widen(font.Name).c_str());
}

} // namespace

// --- TCanvas --------------------------------------------------------------

TCanvas::TCanvas(HDC surface) : surface_(surface) {}

void TCanvas::MoveTo(int x, int y)
{
    // Both the device context's current position and the canvas's own penPos_ move here.
    MoveToEx(surface_, x, y, nullptr);
    penPos_ = {x, y};
}

void TCanvas::LineTo(int x, int y)
{
    Selected pen(surface_, makePen(pen_));
    // The line starts from penPos_, the position this canvas last recorded, whatever the device
    // context's current position is now.
    MoveToEx(surface_, penPos_.X, penPos_.Y, nullptr);
    ::LineTo(surface_, x, y);
    // Ending at the new point lets consecutive LineTo calls chain into a path.
    penPos_ = {x, y};
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    // With fewer than two points there is no segment, so nothing is drawn.
    if (points.size() < 2)
        return;
    std::vector<POINT> gdi;
    gdi.reserve(points.size());
    for (const TPoint& p : points)
        gdi.push_back({p.X, p.Y});
    Selected pen(surface_, makePen(pen_));
    ::Polyline(surface_, gdi.data(), static_cast<int>(gdi.size()));
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    Selected pen(surface_, makePen(pen_));
    // The pen draws the outline and the brush fills it; with bsClear the null brush leaves the
    // inside untouched.
    Selected brush(surface_, makeBrush(brush_));
    ::Ellipse(surface_, left, top, right, bottom);
}

void TCanvas::FillRect(int left, int top, int right, int bottom)
{
    // A clear brush, or an empty or inverted rectangle such as right == left, fills nothing.
    if (brush_.Style == bsClear || right <= left || bottom <= top)
        return;
    const RECT area{left, top, right, bottom};
    // FillRect takes the brush directly without selecting it, so no Selected guard is used and the
    // brush is deleted by hand.
    HBRUSH brush = makeBrush(brush_);
    ::FillRect(surface_, &area, brush);
    DeleteObject(brush);
}

void TCanvas::TextOut(int x, int y, const String& text)
{
    Selected font(surface_, makeFont(font_));
    const std::wstring wide = widen(text);
    // TA_NOUPDATECP keeps the current position unchanged, so a later LineTo is not moved by the
    // text. x and y are the text's top-left corner.
    SetTextAlign(surface_, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    SetTextColor(surface_, colorRef(font_.Color));
    // A solid brush paints the text background in the brush colour; any other style leaves the
    // background showing.
    if (brush_.Style == bsSolid) {
        SetBkMode(surface_, OPAQUE);
        SetBkColor(surface_, colorRef(brush_.Color));
    } else
        SetBkMode(surface_, TRANSPARENT);
    // The length is counted in UTF-16 units of the widened string, not in the bytes of the narrow
    // one.
    TextOutW(surface_, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

TSize TCanvas::TextExtent(const String& text)
{
    // The extent is measured with an unrotated copy of the font, so cx is the length along the
    // text and cy its height, whatever the Orientation.
    TCanvasFont upright = font_;
    upright.Orientation = 0;
    Selected font(surface_, makeFont(upright));
    const std::wstring wide = widen(text);
    SIZE size{0, 0};
    GetTextExtentPoint32W(surface_, wide.c_str(), static_cast<int>(wide.size()), &size);
    return {size.cx, size.cy};
}

// --- TPaintBox ------------------------------------------------------------

TPaintBox::TPaintBox(TComponent* owner) : TControl(owner, nullptr) {}

TPaintBox::~TPaintBox() = default;

// Invalidate repaints at once through Repaint.
void TPaintBox::Invalidate() { Repaint(); }

// Drawn into a memory bitmap first and copied at once, so a long drawing
// does not flicker.
void paintBox(TPaintBox& box, HDC dc)
{
    // A hidden box, or one with no area, is skipped, so no zero-sized bitmap is created.
    if (!box.Visible() || box.Width() <= 0 || box.Height() <= 0)
        return;
    HDC memory = CreateCompatibleDC(dc);
    // The bitmap is made compatible with the window's dc, not with memory, because a fresh memory
    // DC holds only a monochrome bitmap.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, box.Width(), box.Height());
    HGDIOBJ previous = SelectObject(memory, bitmap);
    {
        // The canvas draws in the box's own coordinates from 0,0. The block ends the canvas's life
        // before the copy.
        TCanvas canvas(memory);
        box.PaintOn(canvas);
    }
    // The finished picture is copied into the form's dc at the box's Left and Top.
    BitBlt(dc, box.Left(), box.Top(), box.Width(), box.Height(), memory, 0, 0, SRCCOPY);
    // The original bitmap is restored before the new one is deleted, and the DC is deleted last.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

// --- TBitmap --------------------------------------------------------------

// A 32-bit top-down DIB section selected into a memory device context.
struct TBitmap::Native {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    // The bitmap the memory DC held at first, selected back before deletion.
    HGDIOBJ previous = nullptr;
    // Points into the DIB section's pixel memory, which the bitmap owns; it is null when the
    // section could not be created.
    std::uint32_t* bits = nullptr;
};

TBitmap::TBitmap(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), native_(std::make_unique<Native>())
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_; // top-down rows
    info.bmiHeader.biPlanes = 1;
    // At 32 bits each pixel is one uint32 read as 0x00RRGGBB, and rows need no padding, so pixel
    // (x, y) sits at y * width + x.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    native_->dc = CreateCompatibleDC(nullptr);
    native_->bitmap = CreateDIBSection(native_->dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    native_->bits = static_cast<std::uint32_t*>(bits);
    native_->previous = SelectObject(native_->dc, native_->bitmap);
    canvas_ = std::make_unique<TCanvas>(native_->dc);
    // A new bitmap starts out white.
    canvas_->Brush()->Color = clWhite;
    canvas_->FillRect(0, 0, width_, height_);
}

TBitmap::~TBitmap()
{
    // The canvas goes first, since it draws on the DC that is torn down below.
    canvas_.reset();
    SelectObject(native_->dc, native_->previous);
    DeleteObject(native_->bitmap);
    DeleteDC(native_->dc);
}

TColor TBitmap::Pixel(int x, int y)
{
    const std::uint32_t* bits = native_->bits;
    // A missing buffer or out-of-range coordinates read as white.
    if (!bits || x < 0 || y < 0 || x >= width_ || y >= height_)
        return clWhite;
    // GdiFlush makes GDI finish any queued drawing, so the bits are current.
    GdiFlush();
    const std::uint32_t bgra = bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x];
    // Red and blue are swapped, putting red in the low byte: a red pixel stored as 0x00FF0000
    // returns 0x000000FF.
    return static_cast<TColor>(((bgra >> 16) & 0xFF) | (bgra & 0xFF00) | ((bgra & 0xFF) << 16));
}

bool TBitmap::SaveToPngFile(const String& path, String& error)
{
    const std::uint32_t* bits = native_->bits;
    if (!bits) {
        error = "no picture";
        return false;
    }
    GdiFlush();
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(width_) * height_ * 3);
    // Pixels go out row by row from the top as R, G, B bytes, and the fourth byte is dropped.
    for (int i = 0; i < width_ * height_; ++i) {
        const std::uint32_t bgra = bits[i];
        rgb.push_back(static_cast<std::uint8_t>((bgra >> 16) & 0xFF));
        rgb.push_back(static_cast<std::uint8_t>((bgra >> 8) & 0xFF));
        rgb.push_back(static_cast<std::uint8_t>(bgra & 0xFF));
    }
    const std::string png = EncodePng(width_, height_, rgb);
    const std::wstring target = widen(path);
    // Writing to a ".tmp" file and then moving it over the target means an existing file is
    // replaced only by a complete one; on any failure the temporary file is deleted and the target
    // is left as it was.
    const std::wstring temporary = target + L".tmp";
    FILE* file = _wfopen(temporary.c_str(), L"wb");
    if (!file) {
        error = "cannot create " + path;
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    const bool closed = std::fclose(file) == 0;
    // The move is attempted only when the write and the close both succeeded.
    if (!written || !closed || !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(temporary.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// --- File dialogs ---------------------------------------------------------

bool PromptForFileName(String& FileName, const String& Filter, const String& DefaultExt, const String& Title,
                       bool SaveDialog)
{
    // "Description|*.ext" becomes the dialog's double-zero-ended pairs.
    std::wstring filter = widen(Filter);
    // For example, "Pictures|*.png|All|*.*" becomes "Pictures\0*.png\0All\0*.*\0\0".
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    filter.push_back(L'\0');
    filter.push_back(L'\0');
    std::wstring name = widen(FileName);
    // The given name is the dialog's initial name. The buffer holds at least MAX_PATH * 4
    // characters and always has room for a terminator.
    name.resize(std::max<std::size_t>(name.size() + 1, MAX_PATH * 4), L'\0');
    const std::wstring title = widen(Title);
    const std::wstring extension = widen(DefaultExt);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetActiveWindow();
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    // An empty title or extension passes null, so the dialog uses its own defaults.
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | (SaveDialog ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = SaveDialog ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!chosen)
        return false;
    // The buffer is padded with zeros, so wcslen gives the length of the chosen path.
    FileName = narrow(name.c_str(), static_cast<int>(wcslen(name.c_str())));
    return true;
}

} // namespace ui
