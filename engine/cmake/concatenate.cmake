# cmake -DOUTPUT=<file> -DINPUTS=<file;file;...> -P concatenate.cmake
# Writes the inputs one after another, each ending with a newline, and only
# replaces OUTPUT once it is whole.
file(WRITE ${OUTPUT}.part "")
foreach(input IN LISTS INPUTS)
  file(READ ${input} text)
  if(NOT text MATCHES "\n$")
    string(APPEND text "\n")
  endif()
  file(APPEND ${OUTPUT}.part "${text}")
endforeach()
file(RENAME ${OUTPUT}.part ${OUTPUT})
