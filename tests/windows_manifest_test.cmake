# songlist.exe embeds the manifest that makes UTF-8 its code page and lets it open paths longer
# than 260 characters.
#   cmake -DBINARY=songlist.exe -P windows_manifest_test.cmake
file(STRINGS "${BINARY}" manifest REGEX "<(activeCodePage|longPathAware) ")
foreach(setting "<activeCodePage [^>]*>UTF-8</activeCodePage>" "<longPathAware [^>]*>true</longPathAware>")
  if(NOT manifest MATCHES "${setting}")
    message(FATAL_ERROR "songlist.exe's manifest lacks ${setting}")
  endif()
endforeach()
message(STATUS "songlist.exe's manifest: ${manifest}")
