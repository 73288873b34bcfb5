# nuvix_library(name [DEPS ...]): the library of the current folder, every .cpp of the folder (not below
# it); an interface library when the folder holds headers only.
function(nuvix_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# nuvix_bundle_font(target bundle_dir): the target (built with ALL) that copies the bitmap font and
# its licence into the bundle's Contents/Resources, as NAME.ttf and NAME.copyright, again whenever
# the system's files change: a bundle taken to a machine without the font package still draws text.
function(nuvix_bundle_font target bundle_dir)
  get_filename_component(stem ${NUVIX_BITMAP_FONT} NAME_WE)
  set(font ${bundle_dir}/Contents/Resources/${NUVIX_BITMAP_FONT_NAME})
  set(licence ${bundle_dir}/Contents/Resources/${stem}.copyright)
  add_custom_command(OUTPUT ${font} ${licence}
                     COMMAND ${CMAKE_COMMAND} -E copy ${NUVIX_BITMAP_FONT} ${font}
                     COMMAND ${CMAKE_COMMAND} -E copy ${NUVIX_BITMAP_FONT_LICENCE} ${licence}
                     DEPENDS ${NUVIX_BITMAP_FONT} ${NUVIX_BITMAP_FONT_LICENCE}
                     COMMENT "Carrying the bitmap font in ${bundle_dir}" VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${font} ${licence})
endfunction()

# nuvix_layer(dir): records the product folder dir (relative to the source root) as the next layer up.
# Nothing is checked here, at configure time: the order recorded is handed to the test
# layerIncludesTest (tests/layers), which reads the sources and fails on an include that runs up the
# layers when the tests run. A subfolder is recorded before the folder that holds it.
function(nuvix_layer dir)
  set_property(GLOBAL APPEND PROPERTY NUVIX_LAYERS ${dir})
endfunction()

# nuvix_test(name SOURCES ... LIBS ... [GL] [SANITIZE]): one GoogleTest executable registered with CTest.
# GL tests carry the label "gl" and run under Xvfb. SANITIZE tests also run in the AddressSanitizer/UBSan
# build of scripts/test.sh (label "sanitize", built by the target sanitize_tests).
function(nuvix_test name)
  cmake_parse_arguments(A "GL;SANITIZE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock)
  if(A_GL)
    target_link_libraries(${name} PRIVATE nuvix_test_support)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE NUVIX_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  set(labels)
  if(A_GL)
    list(APPEND labels gl)
  endif()
  if(A_SANITIZE)
    list(APPEND labels sanitize)
    set_property(GLOBAL APPEND PROPERTY NUVIX_SANITIZE_TESTS ${name})
  endif()
  if(labels)
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  endif()
endfunction()

# nuvix_default_targets(dir out): the targets that folder dir and the folders below it build by
# default (not EXCLUDE_FROM_ALL; interface libraries, which build nothing, left out).
function(nuvix_default_targets dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(excluded ${t} EXCLUDE_FROM_ALL)
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT excluded)
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    nuvix_default_targets(${d} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
