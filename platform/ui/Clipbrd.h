// The system clipboard, as text.
#pragma once

#include "Classes.h"

namespace ui {

class TClipboard {
public:
    String AsText() const;
    void SetAsText(const String& text);
};

TClipboard* Clipboard();

} // namespace ui
