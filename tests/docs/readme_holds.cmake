# Fails unless README (-DREADME) holds the text of EXAMPLE (-DEXAMPLE)
# verbatim, inside a cpp code block.
file(READ "${README}" readme)
file(READ "${EXAMPLE}" example)
string(FIND "${readme}" "```cpp\n${example}```" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${README} does not hold ${EXAMPLE} verbatim in a ```cpp block")
endif()
