// The form layouts and the program's icon, compiled into the program as data
// by the build (hygrel_embed_forms in resources/forms.cmake).
#pragma once

#include <string_view>

namespace ui {

// The bytes of the embedded file with this resource name, or an empty view
// when there is none. A file's resource name is its file name without the
// extension ("Main", "Hygrelabout") unless the build gave it another one (the
// icon is "hygrel"); names are compared exactly. The bytes stay valid for the
// life of the program and are followed by a NUL byte that the view does not
// count; a binary file such as the PNG icon may hold NUL bytes of its own.
std::string_view FormResourceText(std::string_view name);

}  // namespace ui
