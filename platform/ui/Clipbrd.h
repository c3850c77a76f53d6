// The system clipboard, as text.
#pragma once

#include "Classes.h"

namespace vcl {

class TClipboard {
public:
    String AsText() const;
    void SetAsText(const String& text);
};

TClipboard* Clipboard();

} // namespace vcl
