# Every dependency comes from a Debian package installed by scripts/install-deps.sh.
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(Threads REQUIRED)
pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(RTAUDIO REQUIRED IMPORTED_TARGET rtaudio)
pkg_check_modules(RTMIDI REQUIRED IMPORTED_TARGET rtmidi)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET libpulse)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(LIBCRYPTO REQUIRED IMPORTED_TARGET libcrypto)

find_package(JPEG REQUIRED)
find_library(FREEIMAGE_LIBRARY NAMES freeimage REQUIRED)
find_path(FREEIMAGE_INCLUDE_DIR FreeImage.h REQUIRED)
add_library(nuvix::freeimage INTERFACE IMPORTED)
target_link_libraries(nuvix::freeimage INTERFACE ${FREEIMAGE_LIBRARY})
target_include_directories(nuvix::freeimage INTERFACE ${FREEIMAGE_INCLUDE_DIR})

find_library(OSCPACK_LIBRARY NAMES oscpack REQUIRED)
find_path(OSCPACK_INCLUDE_DIR oscpack/osc/OscTypes.h REQUIRED)
add_library(nuvix::oscpack INTERFACE IMPORTED)
target_link_libraries(nuvix::oscpack INTERFACE ${OSCPACK_LIBRARY})
target_include_directories(nuvix::oscpack INTERFACE ${OSCPACK_INCLUDE_DIR}/oscpack)

find_library(LIB3DS_LIBRARY NAMES 3ds REQUIRED)
find_path(LIB3DS_INCLUDE_DIR lib3ds/file.h REQUIRED)
add_library(nuvix::lib3ds INTERFACE IMPORTED)
target_link_libraries(nuvix::lib3ds INTERFACE ${LIB3DS_LIBRARY})
target_include_directories(nuvix::lib3ds INTERFACE ${LIB3DS_INCLUDE_DIR})

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# The font the bitmap string mode takes its glyphs from, and its licence: both are copied into each
# bundle at build time (Contents/Resources), and the program falls back on the system's copy.
set(NUVIX_BITMAP_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf" CACHE FILEPATH "Monospace font for ofDrawBitmapString")
set(NUVIX_BITMAP_FONT_LICENCE "/usr/share/doc/fonts-dejavu-core/copyright" CACHE FILEPATH "Licence of NUVIX_BITMAP_FONT")
get_filename_component(NUVIX_BITMAP_FONT_NAME ${NUVIX_BITMAP_FONT} NAME)
