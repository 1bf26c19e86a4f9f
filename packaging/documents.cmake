# The installed documents, made in the build folder when CMake configures it:
#   man/*.1.gz          the manual pages braxel(1) and braxel-import(1), gzip -9n (no
#                       name or time in the header, so that two builds give the same
#                       bytes), and braxel87.1.gz, braxel-soft.1.gz, braxel-large.1.gz
#                       as links to braxel.1.gz
#   packaging/copyright the machine-readable Debian copyright file, from LICENSE
#   packaging/changelog.gz  the Debian changelog packaging/changelog, gzip -9n
# They are made here rather than by a build target because installing (and so cpack)
# builds nothing first; a change to any source below configures the folder again.
set(BRAXEL_DOCUMENT_SOURCES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/packaging/changelog
    ${CMAKE_SOURCE_DIR}/man/braxel.1 ${CMAKE_SOURCE_DIR}/man/braxel-import.1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BRAXEL_DOCUMENT_SOURCES})

find_program(BRAXEL_GZIP gzip REQUIRED)
function(braxel_gzip source target)
  execute_process(COMMAND ${BRAXEL_GZIP} -9 -n -c ${source} OUTPUT_FILE ${target}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${source}: ${status}")
  endif()
endfunction()

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man ${CMAKE_BINARY_DIR}/packaging)
foreach(page braxel braxel-import)
  braxel_gzip(${CMAKE_SOURCE_DIR}/man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
endforeach()
foreach(page braxel87 braxel-soft braxel-large)
  file(REMOVE ${CMAKE_BINARY_DIR}/man/${page}.1)
  file(CREATE_LINK braxel.1.gz ${CMAKE_BINARY_DIR}/man/${page}.1.gz SYMBOLIC)
endforeach()
braxel_gzip(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

# LICENSE is the MIT licence text under a title line and a copyright line; the
# copyright file gives that line as its Copyright field and the rest as the licence
# (Debian's short name for this text is Expat), each line indented by one blank and an
# empty line written as " .".
file(READ ${CMAKE_SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE is not the MIT licence under a title and a copyright line")
endif()
set(holders "${CMAKE_MATCH_1}")
string(REPLACE "\n\n" "\n.\n" terms "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " terms "${terms}")
file(WRITE ${CMAKE_BINARY_DIR}/packaging/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: braxel\n"
  "Upstream-Contact: ${BRAXEL_MAINTAINER}\n"
  "\n"
  "Files: *\n"
  "Copyright: ${holders}\n"
  "License: Expat\n"
  " ${terms}\n")
