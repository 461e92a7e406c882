# tavelo_layer(<name> [FOLDERS <folder>...] SOURCES <file>... [PUBLIC <dep>...] [PRIVATE <dep>...])
#
# One layer of the program: the static library tavelo_<name>, made of src/<name> (or of the
# FOLDERS given). Its headers are found as "<folder>/X.h" only by targets that link the layer:
# each layer has an include folder of its own in the build tree that holds nothing but links to
# its source folders. A file that includes a header of a layer its own layer does not link fails
# to compile, so the build, not a convention, keeps every dependency pointing one way; and with
# PRIVATE links a layer's dependencies do not leak to the layers above it.
function(tavelo_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;SOURCES;PUBLIC;PRIVATE")
  if(NOT arg_FOLDERS)
    set(arg_FOLDERS ${name})
  endif()
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${arg_FOLDERS})
    file(CREATE_LINK ${TAVELO_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  list(TRANSFORM arg_SOURCES PREPEND ${TAVELO_SOURCE_DIR}/src/)
  add_library(tavelo_${name} STATIC ${arg_SOURCES})
  target_include_directories(tavelo_${name} PUBLIC ${root})
  target_link_libraries(tavelo_${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
  target_compile_definitions(tavelo_${name} PUBLIC QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY)
  tavelo_warnings(tavelo_${name})
endfunction()

# The layers from the bottom up. Each links only layers below it.
function(tavelo_lower_layers)
  # Logging is used by every layer, so it is a layer of its own, at the bottom.
  tavelo_layer(logging SOURCES logging/Logging.cpp PUBLIC Qt6::Core)
  # Names as bytes and as text: folding, matching, wildcards, natural order, packed storage.
  tavelo_layer(names
    SOURCES names/FileName.cpp names/FileOrder.cpp names/LargeMemory.cpp names/NaturalOrder.cpp names/Wildcard.cpp
    PUBLIC Qt6::Core)
  # The held folder, the one never-replacing move, the Trash, the restricted thread, volumes.
  tavelo_layer(files
    SOURCES files/FileSystem.cpp files/FolderWatch.cpp files/NoReplaceMove.cpp
            files/RegularFilesOnly.cpp files/Trash.cpp files/UndoJournal.cpp
    PUBLIC tavelo_names Qt6::Core PRIVATE tavelo_logging)
  # The engine: rename rules, the batch runner, the undo record. No widget and no text.
  tavelo_layer(batch
    SOURCES batch/BatchJournal.cpp batch/BatchPlan.cpp batch/BatchRunner.cpp
            batch/LookupsAhead.cpp batch/Operations.cpp batch/RenameRules.cpp batch/TaskThread.cpp
            batch/UndoRecord.cpp batch/UndoService.cpp
    PUBLIC tavelo_files tavelo_names Qt6::Core PRIVATE tavelo_logging)
endfunction()
