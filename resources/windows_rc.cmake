# cmake -DSOURCE=<script.rc> -DOUTPUT=<out.rc> -DFILE_NAME=<name> -P windows_rc.cmake
# Writes the VERSIONINFO script SOURCE for windres: winver.h first, and the
# values of InternalName and OriginalFilename replaced by FILE_NAME.
file(READ ${SOURCE} text)
foreach(key InternalName OriginalFilename)
  string(REGEX REPLACE "(VALUE \"${key}\", )\"[^\"]*\"" "\\1\"${FILE_NAME}\"" text "${text}")
endforeach()
file(WRITE ${OUTPUT}.tmp "#include <winver.h>\n${text}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
