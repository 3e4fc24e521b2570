# Writes a C++ source holding a file's bytes as an array, so the program carries the file.
#   cmake -DIN=file -DOUT=source.cpp -DNAMESPACE=ns -DNAME=kBytes -P EmbedBytes.cmake
# The source defines `const unsigned char NAME[]` and `const std::size_t NAME##Size` in NAMESPACE.
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "EmbedBytes: ${IN} is empty or missing")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line (CMake's expressions have no counted repeat).
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
get_filename_component(from "${IN}" NAME)
file(WRITE "${OUT}"
  "// Made from ${from} by cmake/EmbedBytes.cmake at build time.\n"
  "#include <cstddef>\n\n"
  "namespace ${NAMESPACE} {\n"
  "extern const unsigned char ${NAME}[];\n"
  "extern const std::size_t ${NAME}Size;\n"
  "const unsigned char ${NAME}[] = {\n    ${bytes}\n};\n"
  "const std::size_t ${NAME}Size = sizeof(${NAME});\n"
  "}  // namespace ${NAMESPACE}\n")
