# Removes what the installs of this build put in place, as their record
# lists it (cmake/install_record.cmake): the files, then the directories
# made for them once they are empty. Nothing else is touched: a directory
# that holds anything more is left, and said so.
#
#   cmake -DRECORD=FILE -P uninstall.cmake
# The environment variable JDESK_INSTALL_RECORD, when set, names the record
# instead, as it does for the install.

if(DEFINED ENV{JDESK_INSTALL_RECORD} AND NOT "$ENV{JDESK_INSTALL_RECORD}" STREQUAL "")
  set(RECORD "$ENV{JDESK_INSTALL_RECORD}")
endif()
if(NOT RECORD OR NOT EXISTS "${RECORD}")
  message(STATUS "Nothing to uninstall: no install is recorded in ${RECORD}")
  return()
endif()

file(STRINGS "${RECORD}" lines)
set(files)
set(dirs)
foreach(line IN LISTS lines)
  if(line MATCHES "^file (/.+)$")
    list(APPEND files "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^dir (/.+)$")
    list(APPEND dirs "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(failed FALSE)
foreach(path IN LISTS files)
  if(IS_SYMLINK "${path}" OR EXISTS "${path}")
    if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
      message(WARNING "Left ${path}: a directory now stands where jdesk installed a file")
      set(failed TRUE)
      continue()
    endif()
    file(REMOVE "${path}")
    if(IS_SYMLINK "${path}" OR EXISTS "${path}")
      message(WARNING "Could not remove ${path}")
      set(failed TRUE)
    else()
      message(STATUS "Removed ${path}")
    endif()
  endif()
endforeach()

# Deepest first, so that a parent is empty when its turn comes.
set(keyed)
foreach(dir IN LISTS dirs)
  string(REGEX REPLACE "[^/]" "" slashes "${dir}")
  string(LENGTH "${slashes}" depth)
  math(EXPR key "1000 - ${depth}")
  list(APPEND keyed "${key}|${dir}")
endforeach()
list(SORT keyed)
foreach(entry IN LISTS keyed)
  string(REGEX REPLACE "^[0-9]+\\|" "" dir "${entry}")
  if(NOT IS_DIRECTORY "${dir}" OR IS_SYMLINK "${dir}")
    continue()
  endif()
  file(GLOB left LIST_DIRECTORIES true "${dir}/*")
  if(left)
    message(STATUS "Kept ${dir}: it holds files jdesk did not install")
  else()
    file(REMOVE_RECURSE "${dir}")  # empty, as just seen
    message(STATUS "Removed ${dir}/")
  endif()
endforeach()

if(failed)
  message(FATAL_ERROR "Some installed files could not be removed; ${RECORD} keeps the list")
endif()
file(REMOVE "${RECORD}")
