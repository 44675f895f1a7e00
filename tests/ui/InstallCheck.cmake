# Installs the build into a fresh prefix and checks that the program, its
# data, the desktop entry and the icon land where desktops look, and that
# the installed program finds its samples there.
# Run with -DBUILD_DIR=... -DPREFIX=...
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
          share/icons/hicolor/scalable/apps/quillplot.svg)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ "${PREFIX}/share/applications/quillplot.desktop" entry)
if(NOT entry MATCHES "Exec=quillplot %f" OR NOT entry MATCHES "Icon=quillplot")
  message(FATAL_ERROR "desktop entry without Exec or Icon:\n${entry}")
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
