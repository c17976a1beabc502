# Runs inside an install (cmake/install.cmake includes it twice) and keeps
# the record that `uninstall` works from.
#
# begin: before jdesk, slbtool and the man pages are put in place, notes
#   the directories that do not exist yet and so will be made for them,
#   and the data directory with those of its parents below the install root
#   that hold nothing else (the data files are installed just before).
# end: adds every file this install wrote, and those directories, to the
#   record, keeping what earlier installs recorded.
#
# The record: one line per path, "file PATH" or "dir PATH", DESTDIR included.

if(JDESK_RECORD_STEP STREQUAL "begin")
  set(_jdesk_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(_jdesk_made_dirs)

  foreach(_jdesk_dir IN LISTS JDESK_RECORD_DIRS)
    if(IS_ABSOLUTE "${_jdesk_dir}")
      set(_jdesk_dir "$ENV{DESTDIR}${_jdesk_dir}")
    else()
      set(_jdesk_dir "${_jdesk_root}/${_jdesk_dir}")
    endif()
    while(NOT EXISTS "${_jdesk_dir}" AND NOT _jdesk_dir STREQUAL "/" AND NOT _jdesk_dir STREQUAL "")
      list(APPEND _jdesk_made_dirs "${_jdesk_dir}")
      get_filename_component(_jdesk_dir "${_jdesk_dir}" DIRECTORY)
    endwhile()
  endforeach()

  if(IS_ABSOLUTE "${JDESK_RECORD_DATA_DIR}")
    list(APPEND _jdesk_made_dirs "$ENV{DESTDIR}${JDESK_RECORD_DATA_DIR}")
  else()
    # share/jdesk is jdesk's own; share, and the root itself, count as made
    # for jdesk when nothing but what jdesk puts there is in them.
    set(_jdesk_dir "${_jdesk_root}/${JDESK_RECORD_DATA_DIR}")
    list(APPEND _jdesk_made_dirs "${_jdesk_dir}")
    while(NOT _jdesk_dir STREQUAL _jdesk_root)
      get_filename_component(_jdesk_dir "${_jdesk_dir}" DIRECTORY)
      file(GLOB _jdesk_entries LIST_DIRECTORIES true "${_jdesk_dir}/*")
      set(_jdesk_only_ours TRUE)
      foreach(_jdesk_entry IN LISTS _jdesk_entries)
        list(FIND _jdesk_made_dirs "${_jdesk_entry}" _jdesk_at)
        if(_jdesk_at LESS 0)
          set(_jdesk_only_ours FALSE)
        endif()
      endforeach()
      if(NOT _jdesk_only_ours)
        break()
      endif()
      list(APPEND _jdesk_made_dirs "${_jdesk_dir}")
    endwhile()
  endif()

elseif(JDESK_RECORD_STEP STREQUAL "end")
  if(JDESK_PACKAGING)
    return()
  endif()
  if(DEFINED ENV{JDESK_INSTALL_RECORD} AND NOT "$ENV{JDESK_INSTALL_RECORD}" STREQUAL "")
    set(_jdesk_record "$ENV{JDESK_INSTALL_RECORD}")
  else()
    set(_jdesk_record "${JDESK_RECORD_DEFAULT}")
  endif()

  set(_jdesk_lines)
  if(EXISTS "${_jdesk_record}")
    file(STRINGS "${_jdesk_record}" _jdesk_lines)
  endif()
  foreach(_jdesk_file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    list(APPEND _jdesk_lines "file $ENV{DESTDIR}${_jdesk_file}")
  endforeach()
  foreach(_jdesk_dir IN LISTS _jdesk_made_dirs)
    list(APPEND _jdesk_lines "dir ${_jdesk_dir}")
  endforeach()
  list(REMOVE_DUPLICATES _jdesk_lines)
  list(JOIN _jdesk_lines "\n" _jdesk_text)
  file(WRITE "${_jdesk_record}" "${_jdesk_text}\n")
  message(STATUS "Recorded for uninstall: ${_jdesk_record}")
endif()
