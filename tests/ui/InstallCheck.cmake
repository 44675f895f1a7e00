# Installs the build into a fresh prefix and checks that the program, its
# data, the desktop entry, the icon and the file types land where desktops
# look, that desktop-file-validate accepts the entry without a hint, that
# update-mime-database turns the package into the three types with their
# name patterns, and that the installed program finds its samples there.
# Run with -DBUILD_DIR=... -DSOURCE_DIR=... -DPREFIX=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f bin/quillplot share/quillplot/Default.qpf share/quillplot/Samples/Spline.qpf
          share/quillplot/Samples/Spline.txt share/quillplot/Help/Contents.txt share/quillplot/Help/Index.txt
          share/quillplot/Help/HelpContextID.txt share/quillplot/Help/introduction.htm
          share/quillplot/Help/bookshut.bmp share/quillplot/quillplot-German.lng share/applications/quillplot.desktop
          share/icons/hicolor/scalable/apps/quillplot.svg share/mime/packages/quillplot.xml)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ "${PREFIX}/share/applications/quillplot.desktop" entry)
if(NOT entry MATCHES "Exec=quillplot %f" OR NOT entry MATCHES "Icon=quillplot")
  message(FATAL_ERROR "desktop entry without Exec or Icon:\n${entry}")
endif()
set(types application/x-quillplot-figure application/x-quillplot-slideshow application/x-quillplot-backup)
string(JOIN ";" listed ${types})
string(FIND "${entry}" "\nMimeType=${listed};\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the desktop entry does not list the three file types:\n${entry}")
endif()

# The desktop tools: the set-up installs desktop-file-utils and shared-mime-info.
find_program(VALIDATE desktop-file-validate)
find_program(UPDATE_MIME update-mime-database)
if(NOT VALIDATE OR NOT UPDATE_MIME)
  message(FATAL_ERROR "desktop-file-validate or update-mime-database is missing (scripts/setup.sh installs them)")
endif()
execute_process(COMMAND "${VALIDATE}" "${PREFIX}/share/applications/quillplot.desktop"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${rc}\n${out}${err}")
endif()

# The installed package is the one the first run writes for its user.
file(READ "${PREFIX}/share/mime/packages/quillplot.xml" package)
file(READ "${SOURCE_DIR}/app/quillplot.xml" source)
if(NOT package STREQUAL source)
  message(FATAL_ERROR "the installed MIME package differs from app/quillplot.xml")
endif()
# update-mime-database builds the database of the prefix from the package;
# its glob list says which type each file name gets, as desktops read it.
execute_process(COMMAND "${UPDATE_MIME}" "${PREFIX}/share/mime" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "update-mime-database: ${rc}\n${err}")
endif()
file(STRINGS "${PREFIX}/share/mime/globs2" globs)
foreach(expected "application/x-quillplot-figure:*.qpf" "application/x-quillplot-figure:*.fig"
                 "application/x-quillplot-slideshow:*.fgs" "application/x-quillplot-backup:*.fgb")
  set(found FALSE)
  foreach(line IN LISTS globs)
    string(REGEX REPLACE "^[0-9]+:" "" line "${line}")  # the weight
    if(line STREQUAL expected)
      set(found TRUE)
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "no glob ${expected} in the MIME database:\n${globs}")
  endif()
endforeach()
foreach(type IN LISTS types)
  if(NOT EXISTS "${PREFIX}/share/mime/${type}.xml")
    message(FATAL_ERROR "update-mime-database made no ${type}")
  endif()
endforeach()
file(READ "${PREFIX}/share/mime/subclasses" subclasses)
if(NOT subclasses MATCHES "application/x-quillplot-backup application/zip")
  message(FATAL_ERROR "the back-up package is not known as a ZIP archive:\n${subclasses}")
endif()
# Without QUILLPLOT_HOME the installed program looks beside itself, then in
# <prefix>/share/quillplot; a sample named relative to that folder draws.
set(ENV{QUILLPLOT_HOME} "")
execute_process(COMMAND "${PREFIX}/bin/quillplot" --export "${PREFIX}/out.png"
                        "${PREFIX}/share/quillplot/Samples/Spline.qpf"
                WORKING_DIRECTORY "/" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${PREFIX}/out.png")
  message(FATAL_ERROR "the installed program could not draw a sample: ${rc} ${err}")
endif()
