# vexor_export_headers(TARGET PUBLIC|PRIVATE|INTERFACE ITEM...)
#
# Every include is written from the project root ("vexor/io/input.h"), and
# a target sees only the headers of the targets it links: each ITEM (a
# folder, for its own headers without those of its subfolders, or one
# header) is linked under its path from the root into a folder of the
# target's own in the build tree, and that folder is the target's include
# path.  An include across an edge the layers do not have does not compile.
function(vexor_export_headers target scope)
  set(root ${PROJECT_BINARY_DIR}/exports/${target})
  foreach(item ${ARGN})
    if(item MATCHES "\\.h$")
      set(headers ${item})
    else()
      file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${item}/*.h)
    endif()
    foreach(header ${headers})
      get_filename_component(folder ${root}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      if(NOT IS_SYMLINK ${root}/${header})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC)
      endif()
    endforeach()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()
