# Per-layer include roots. Each layer's target sees only its own headers and
# those of the layers below it, so that an upward include fails to compile:
# instead of the whole src/ folder, a target gets a folder in the build tree
# that holds links to the headers it may use (the files stay where they are).
# A target's root holds only its own layer; the roots of the layers below come
# with the targets it links. Run again when a header comes or goes (the globs
# below make the build re-run CMake then).
#
#   build/include-roots/<layer>/<layer>/...   links to src/<layer>/...
#
# ui and platform link their headers one by one, so that the backends' and the
# platform variants' folders stay out; a backend's root adds its own folder
# (ui/win32 also platform/windows, whose Windows helpers it uses).
set(QUILLSTASH_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)
file(REMOVE_RECURSE ${QUILLSTASH_INCLUDE_ROOTS})

# quillstash_include_root(ROOT FOLDER): ROOT/FOLDER links to src/FOLDER.
function(quillstash_include_root root folder)
  get_filename_component(parent ${QUILLSTASH_INCLUDE_ROOTS}/${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder}
    ${QUILLSTASH_INCLUDE_ROOTS}/${root}/${folder} SYMBOLIC)
endfunction()

# quillstash_include_root_files(ROOT FOLDER): ROOT/FOLDER/x.h links to each
# src/FOLDER/x.h, and to nothing in the folders below it.
function(quillstash_include_root_files root folder)
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
  file(MAKE_DIRECTORY ${QUILLSTASH_INCLUDE_ROOTS}/${root}/${folder})
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${QUILLSTASH_INCLUDE_ROOTS}/${root}/${folder}/${name} SYMBOLIC)
  endforeach()
endfunction()

quillstash_include_root_files(platform platform)
quillstash_include_root(platform-${QUILLSTASH_PLATFORM_VARIANT}
  platform/${QUILLSTASH_PLATFORM_VARIANT})
foreach(layer library source app cli)
  quillstash_include_root(${layer} ${layer})
endforeach()
quillstash_include_root_files(ui ui)
foreach(backend scripted qt win32)
  quillstash_include_root(ui-${backend} ui/${backend})
endforeach()
quillstash_include_root(ui-win32 platform/windows)

# quillstash_use_include_root(TARGET ROOT [PRIVATE]): the target and, unless
# PRIVATE, whatever links it see ROOT.
function(quillstash_use_include_root target root)
  set(scope PUBLIC)
  if(ARGN STREQUAL "PRIVATE")
    set(scope PRIVATE)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${QUILLSTASH_INCLUDE_ROOTS}/${root})
endfunction()
