// The system's file dialogs.
#pragma once

#include "Classes.h"

namespace ui {

// Asks for a file name to save to (SaveDialog) or to open. Filter names the
// file kinds as "Description|*.ext"; DefaultExt (without the dot) is added to
// a name without an extension. True with the chosen name in FileName, false
// when the user cancels.
bool PromptForFileName(String& FileName, const String& Filter, const String& DefaultExt, const String& Title,
                       bool SaveDialog);

} // namespace ui
