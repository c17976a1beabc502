# Stages the web page (cmake -P): the page's own files, the program,
# xterm.js and the PC font into SITE, and writes the service worker that
# keeps them for use offline, its cache named after their contents so that
# a new build replaces the old one.
#   -DSITE=dir -DPAGE=web/page -DPROGRAM=dir -DXTERM=node_modules/@xterm/xterm
#   [-DFONT=Px_IBM_VGA8.ttf -DFONT_LICENCE=copyright]
# Only a directory that holds nothing or an earlier page is replaced.
if(EXISTS ${SITE})
  file(GLOB present ${SITE}/*)
  if(present AND NOT EXISTS ${SITE}/jdesk.wasm)
    message(FATAL_ERROR "${SITE} holds other files than a jdesk page: not replacing it")
  endif()
endif()
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE}/xterm ${SITE}/fonts)
file(GLOB page_files ${PAGE}/*)
list(FILTER page_files EXCLUDE REGEX "service-worker\\.js\\.in$")
file(COPY ${page_files} DESTINATION ${SITE})
file(COPY ${PROGRAM}/jdesk.js ${PROGRAM}/jdesk.wasm ${PROGRAM}/jdesk.data DESTINATION ${SITE})
file(COPY ${XTERM}/lib/xterm.js ${XTERM}/css/xterm.css DESTINATION ${SITE}/xterm)
configure_file(${XTERM}/LICENSE ${SITE}/xterm/LICENSE.txt COPYONLY)
if(FONT AND EXISTS "${FONT}")
  file(COPY ${FONT} DESTINATION ${SITE}/fonts)
  if(EXISTS "${FONT_LICENCE}")
    configure_file(${FONT_LICENCE} ${SITE}/fonts/LICENSE.txt COPYONLY)
  endif()
endif()

file(GLOB_RECURSE staged RELATIVE ${SITE} ${SITE}/*)
list(SORT staged)
set(contents "")
set(JDESK_WEB_FILES "  './',\n")
foreach(name ${staged})
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND contents "${name} ${digest}\n")
  string(APPEND JDESK_WEB_FILES "  './${name}',\n")
endforeach()
string(SHA256 JDESK_WEB_VERSION "${contents}")
string(SUBSTRING ${JDESK_WEB_VERSION} 0 16 JDESK_WEB_VERSION)
configure_file(${PAGE}/service-worker.js.in ${SITE}/service-worker.js @ONLY)
