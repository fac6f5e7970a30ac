# Writes the documents that are installed, at build time:
#   songlist.1 and songlist.1.gz  the manual page, its .TH footer filled in with the version;
#   copyright                     Debian's machine-readable form of LICENSE;
#   changelog.gz                  the Debian changelog entry of this version, dated by the commit.
# The version is written in one place only, project(VERSION); the page in the tree names no
# version, so that `man -l docs/songlist.1` renders it as it stands.
#   cmake -DSOURCE_DIR=... -DOUTPUT_DIR=... -DVERSION=... -DEPOCH=... -DMAINTAINER=...
#         [-DGZIP=/usr/bin/gzip] -P WriteDocs.cmake
foreach(input SOURCE_DIR OUTPUT_DIR VERSION EPOCH MAINTAINER)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "WriteDocs.cmake needs -D${input}=...")
  endif()
endforeach()
file(MAKE_DIRECTORY "${OUTPUT_DIR}")

# gzip -9n: the most compression, and neither the file's name nor its time in the header.
function(songlist_gzip file)
  if(GZIP)
    execute_process(COMMAND "${GZIP}" -9nc INPUT_FILE "${file}" OUTPUT_FILE "${file}.gz"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "gzip failed on ${file}")
    endif()
  endif()
endfunction()

# The manual page: the fourth .TH field, the footer's source, becomes "songlist VERSION".
file(READ "${SOURCE_DIR}/docs/songlist.1" page)
string(REGEX MATCH "^\\.TH [^ ]+ [^ ]+ [^ ]+ \"songlist\"" title "${page}")
if(NOT title)
  message(FATAL_ERROR "docs/songlist.1 must start with .TH SONGLIST 1 DATE \"songlist\" ...: "
                      "the build adds the version to the fourth field")
endif()
string(LENGTH "${title}" title_length)
string(SUBSTRING "${page}" ${title_length} -1 rest)
string(REGEX REPLACE "\"songlist\"$" "\"songlist ${VERSION}\"" title "${title}")
file(WRITE "${OUTPUT_DIR}/songlist.1" "${title}${rest}")
songlist_gzip("${OUTPUT_DIR}/songlist.1")

# copyright: the Copyright line and the licence text of LICENSE, in the copyright-format 1.0.
file(STRINGS "${SOURCE_DIR}/LICENSE" licence_lines)
set(holders "")
set(licence "")
set(in_licence OFF)
foreach(line IN LISTS licence_lines)
  if(line MATCHES "^Copyright \\(c\\) (.*)$")
    set(holders "${CMAKE_MATCH_1}")
    set(in_licence ON)
  elseif(in_licence)
    if(line STREQUAL "")
      string(APPEND licence "\n .")
    else()
      string(APPEND licence "\n ${line}")
    endif()
  endif()
endforeach()
string(REGEX REPLACE "^\n \\." "" licence "${licence}")
if(NOT holders OR NOT licence)
  message(FATAL_ERROR "LICENSE holds no \"Copyright (c) ...\" line followed by the licence")
endif()
file(WRITE "${OUTPUT_DIR}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: songlist

Files: *
Copyright: ${holders}
License: Expat${licence}
")

# changelog.gz: dated by SOURCE_DATE_EPOCH, which string(TIMESTAMP) reads.
set(ENV{SOURCE_DATE_EPOCH} "${EPOCH}")
string(TIMESTAMP DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file("${SOURCE_DIR}/docs/changelog.in" "${OUTPUT_DIR}/changelog" @ONLY)
songlist_gzip("${OUTPUT_DIR}/changelog")
