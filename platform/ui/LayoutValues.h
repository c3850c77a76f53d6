// Reading typed values out of form-layout properties; a value of the wrong
// kind raises EReadError naming the property. Private to the layer.
#pragma once

#include "Classes.h"
#include "Controls.h"
#include "FormLayout.h"

namespace ui::layout {

int integer(const String& property, const FormValue& value);
String text(const String& property, const FormValue& value);
String identifier(const String& property, const FormValue& value);
bool boolean(const String& property, const FormValue& value);
std::vector<String> set(const String& property, const FormValue& value);
TColor color(const String& property, const FormValue& value);
int charset(const String& property, const FormValue& value);
TAlignment alignment(const String& property, const FormValue& value);
TAnchors anchors(const String& property, const FormValue& value);

} // namespace ui::layout

namespace ui {
// Applies a "Font.*" property of a layout; false for an unknown one.
bool setFontLayoutProperty(TFont& font, const String& name, const FormValue& value);
} // namespace ui
