// What both backends share of the paint box: the canvas lent to OnPaint
// for the length of one paint, and its layout events.
#include "Graphics.h"

namespace ui {

void TPaintBox::PaintOn(TCanvas& canvas)
{
    if (!OnPaint)
        return;
    canvas_ = &canvas;
    RunHandler([this] { OnPaint(this); });
    canvas_ = nullptr;
}

bool TPaintBox::SetLayoutEvent(const String& name, const TEventHandler& handler)
{
    if (name == "OnPaint")
        return BindLayoutEvent(OnPaint, handler);
    return TControl::SetLayoutEvent(name, handler);
}

} // namespace ui
