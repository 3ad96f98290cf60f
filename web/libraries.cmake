# The libraries of the browser build: static wasm libraries that scripts/web.sh built from Debian's source
# packages into SY_WEB_PREFIX. They get the target names the desktop build finds through find_package, so
# platform/ and game/ link the same names either way.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "SY_WEB needs emscripten's toolchain: bash scripts/web.sh build")
endif()
set(SY_WEB_PREFIX "" CACHE PATH "Where scripts/web.sh installed the wasm libraries")
if(NOT EXISTS "${SY_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No wasm libraries in SY_WEB_PREFIX (${SY_WEB_PREFIX}): bash scripts/web.sh build")
endif()
set(P "${SY_WEB_PREFIX}")

# sy_web_library(TARGET INCLUDES dir... LIBS lib... [DEFINES def...] [OPTIONS opt...])
function(sy_web_library target)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;DEFINES;OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(lib ${L_LIBS})
    if(IS_ABSOLUTE "${lib}" OR TARGET "${lib}")
      list(APPEND libs "${lib}")
    else()
      if(NOT EXISTS "${P}/lib/lib${lib}.a")
        message(FATAL_ERROR "${target}: ${P}/lib/lib${lib}.a is missing: bash scripts/web.sh build")
      endif()
      list(APPEND libs "${P}/lib/lib${lib}.a")
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_COMPILE_DEFINITIONS "${L_DEFINES}"
    INTERFACE_COMPILE_OPTIONS "${L_OPTIONS}")
endfunction()

# Threads are Web Workers on shared memory: everything is compiled and linked with -pthread.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
set_target_properties(Threads::Threads PROPERTIES INTERFACE_COMPILE_OPTIONS "-pthread" INTERFACE_LINK_OPTIONS "-pthread")
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)
# A timed sequence hands over to its nested step by a tail call (a coroutine's symmetric transfer): wasm's
# tail-call feature (Chrome 112, Firefox 121, Safari 18.2 and later).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

sy_web_library(ZLIB::ZLIB INCLUDES "${P}/include" LIBS z)
sy_web_library(PNG::PNG INCLUDES "${P}/include" LIBS png16 ZLIB::ZLIB)
# FindPNG (platform/CMakeLists.txt) takes these as found.
set(PNG_LIBRARY "${P}/lib/libpng16.a" CACHE FILEPATH "" FORCE)
set(PNG_PNG_INCLUDE_DIR "${P}/include" CACHE PATH "" FORCE)
set(ZLIB_LIBRARY "${P}/lib/libz.a" CACHE FILEPATH "" FORCE)
set(ZLIB_INCLUDE_DIR "${P}/include" CACHE PATH "" FORCE)

sy_web_library(SDL2::SDL2 INCLUDES "${P}/include/SDL2" LIBS SDL2)
sy_web_library(sy_freetype INCLUDES "${P}/include/freetype2" LIBS freetype ZLIB::ZLIB)
sy_web_library(PkgConfig::SDL2X INCLUDES "${P}/include/SDL2" LIBS SDL2_ttf SDL2_mixer sy_freetype SDL2::SDL2)
# The GL functions are WebGL 2's, which emscripten's GL library provides directly: no loader.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
sy_web_library(glm::glm INCLUDES "${P}/include")
sy_web_library(nlohmann_json::nlohmann_json INCLUDES "${P}/include")
set(BULLET_INCLUDE_DIRS "${P}/include/bullet")
set(BULLET_LIBRARIES "${P}/lib/libBulletDynamics.a;${P}/lib/libBulletCollision.a;${P}/lib/libLinearMath.a")
sy_web_library(box2d::box2d INCLUDES "${P}/include" LIBS box2d)
sy_web_library(pugixml::pugixml INCLUDES "${P}/include" LIBS pugixml)
sy_web_library(OpenSSL::Crypto INCLUDES "${P}/include" LIBS crypto)
sy_web_library(ICU::uc INCLUDES "${P}/include" LIBS icuuc icudata)
sy_web_library(ICU::i18n INCLUDES "${P}/include" LIBS icui18n ICU::uc)
sy_web_library(fmt::fmt INCLUDES "${P}/include" LIBS fmt)
sy_web_library(spdlog::spdlog INCLUDES "${P}/include" LIBS spdlog fmt::fmt DEFINES SPDLOG_COMPILED_LIB SPDLOG_FMT_EXTERNAL)
