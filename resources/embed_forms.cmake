# Build-time script of hygrel_embed_forms (forms.cmake): writes OUTPUT, a C++
# source holding the bytes of every file listed in LIST (one "name=path" a
# line) and ui::FormResourceText, which HEADER declares.
#   cmake -DLIST=<list> -DOUTPUT=<source> -DHEADER=<FormResources.h> -P embed_forms.cmake
foreach(var LIST OUTPUT HEADER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_forms.cmake: ${var} not given")
  endif()
endforeach()

file(STRINGS ${LIST} entries)
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 sixteen_bytes)
set(arrays "")
set(table "")
set(index 0)
foreach(entry IN LISTS entries)
  string(FIND "${entry}" "=" eq)
  string(SUBSTRING "${entry}" 0 ${eq} name)
  math(EXPR after "${eq} + 1")
  string(SUBSTRING "${entry}" ${after} -1 path)
  file(SIZE ${path} size)
  file(READ ${path} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(${sixteen_bytes})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "// ${name}: ${size} bytes\nconst unsigned char kData${index}[] = {\n    ${bytes}0x00};\n\n")
  string(APPEND table "    {\"${name}\", kData${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(source "// Generated at build time from the form layouts; do not edit.
#include \"${HEADER}\"

#include <cstddef>

namespace {

${arrays}struct Resource {
    std::string_view name;
    const unsigned char* data;
    std::size_t size;
};

const Resource kResources[] = {
${table}};

}  // namespace

namespace ui {

std::string_view FormResourceText(std::string_view name)
{
    for (const Resource& r : kResources)
        if (r.name == name)
            return {reinterpret_cast<const char*>(r.data), r.size};
    return {};
}

}  // namespace ui
")
# Written beside the target and moved into place, so an interrupted build
# never leaves half a source.
file(WRITE ${OUTPUT}.part "${source}")
file(RENAME ${OUTPUT}.part ${OUTPUT})
