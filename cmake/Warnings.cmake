# The warning set every target of this project is built with. Link it PRIVATE;
# presets turn the warnings into errors with CMAKE_COMPILE_WARNING_AS_ERROR.
add_library(vistrel_warnings INTERFACE)
target_compile_options(vistrel_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wold-style-cast>)
