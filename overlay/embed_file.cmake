# Turns a file into a C++ byte array, so the overlay carries its pictures and
# font inside the program.
#
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=name -P embed_file.cmake
#
# Defines `const unsigned char name[]` and `const size_t nameSize`.
if(NOT EXISTS "${INPUT}")
  message(FATAL_ERROR "${INPUT} is missing")
endif()
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")

# Sixteen bytes to a line.
set(lines "")
set(at 0)
while(at LESS digits)
  string(SUBSTRING "${hex}" ${at} 32 chunk)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," chunk "${chunk}")
  string(APPEND lines "    ${chunk}\n")
  math(EXPR at "${at} + 32")
endwhile()
if(size EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()

file(WRITE "${OUTPUT}"
  "// Generated from ${INPUT} by embed_file.cmake; do not edit.\n"
  "#include <cstddef>\n\n"
  "extern const unsigned char ${SYMBOL}[] = {\n${lines}};\n"
  "extern const size_t ${SYMBOL}Size = ${size};\n")
