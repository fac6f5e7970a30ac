# The date every generated file and every package takes, so that two builds of one commit give
# the same bytes (https://reproducible-builds.org/specs/source-date-epoch/):
#   1. SOURCE_DATE_EPOCH from the environment, when it is set;
#   2. otherwise the date of the commit checked out (git log -1 --format=%ct);
#   3. outside a git checkout (a source archive), the modification time of LICENSE, which an
#      unpacked archive keeps.
# Sets SONGLIST_SOURCE_DATE_EPOCH and says where it came from. In a checkout, CMake configures
# again when HEAD moves, so that a build folder never keeps the date of an older commit.

set(songlist_epoch_origin "")
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  set(SONGLIST_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
  set(songlist_epoch_origin "SOURCE_DATE_EPOCH")
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
      OUTPUT_VARIABLE songlist_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE songlist_git_status ERROR_QUIET)
    execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --absolute-git-dir
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
      OUTPUT_VARIABLE songlist_git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(songlist_git_status EQUAL 0 AND songlist_commit_time MATCHES "^[0-9]+$")
      set(SONGLIST_SOURCE_DATE_EPOCH "${songlist_commit_time}")
      set(songlist_epoch_origin "the date of the commit")
      if(EXISTS "${songlist_git_dir}/logs/HEAD")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${songlist_git_dir}/logs/HEAD")
      endif()
    endif()
  endif()
  if(NOT songlist_epoch_origin)
    file(TIMESTAMP "${PROJECT_SOURCE_DIR}/LICENSE" SONGLIST_SOURCE_DATE_EPOCH "%s" UTC)
    set(songlist_epoch_origin "the modification time of LICENSE")
  endif()
endif()
message(STATUS "SOURCE_DATE_EPOCH: ${SONGLIST_SOURCE_DATE_EPOCH}, ${songlist_epoch_origin}")
