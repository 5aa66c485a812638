# One self-contained script per component, build/wasm/js/<component>.js, that
# defines the component's global (e.g. QuarnStats) at once for a classic
# <script> and module.exports for Node's require. It is three pieces joined in
# this order (concatenate.cmake):
#
#   factories/<component>.js       createQuarnModule_<component>(settings): the
#                                  engine and the component's bindings as
#                                  WebAssembly, inlined, started by the hook in
#                                  common/wasm/instantiate.js
#   common/wasm/boundary.js        quarnEngine(): what every adapter stands on
#                                  (readiness, columns into the heap, failures
#                                  turned into JS Errors)
#   <component>/wasm/adapter.js    the component's JavaScript face
#
# A component takes part as soon as it has wasm/bindings.cpp (its embind
# bindings, registered through common/wasm/boundary.hpp) and wasm/adapter.js
# (which calls quarnEngine('Quarn<Name>', createQuarnModule_<component>)).

set(QUARN_WASM_COMMON ${CMAKE_CURRENT_LIST_DIR}/../common/wasm)

# Compile options of the engine library (and of whatever links it).
function(quarn_wasm_engine library)
  # Without exception support compiled in, a throw aborts the module instead
  # of reaching the catch at the boundary. WebAssembly's own exceptions cost
  # nothing until one is thrown.
  target_compile_options(${library} PUBLIC -fwasm-exceptions)
  # std::string's members are extern templates compiled into the prebuilt
  # libc++, where even __is_long and __get_pointer stay calls: every append is
  # a chain of calls. Instantiating them here lets them inline (halves the
  # time of the number forms, which append millions of times for a big chart).
  target_compile_definitions(${library} PUBLIC _LIBCPP_DISABLE_EXTERN_TEMPLATE)
endfunction()

function(quarn_wasm_component component)
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${component}/wasm)
  set(factory ${CMAKE_BINARY_DIR}/factories/${component}.js)
  set(script ${CMAKE_BINARY_DIR}/js/${component}.js)
  set(hook ${QUARN_WASM_COMMON}/instantiate.js)

  # Bindings inside a static library are dropped by the linker: keep them an object library.
  add_library(${component}_bindings OBJECT ${dir}/bindings.cpp ${QUARN_WASM_COMMON}/boundary.cpp)
  target_link_libraries(${component}_bindings PRIVATE quarn_engine)
  add_executable(${component}_factory $<TARGET_OBJECTS:${component}_bindings>)
  target_link_libraries(${component}_factory PRIVATE quarn_engine)
  set_target_properties(${component}_factory PROPERTIES OUTPUT_NAME ${component} SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/factories LINK_DEPENDS ${hook})
  target_link_options(${component}_factory PRIVATE
    --bind -O2 -fwasm-exceptions --pre-js ${hook}
    -sMODULARIZE=1 -sEXPORT_NAME=createQuarnModule_${component}
    -sSINGLE_FILE=1 -sWASM_ASYNC_COMPILATION=1 -sALLOW_MEMORY_GROWTH=1
    # The page's content security policy refuses eval and new Function:
    # embind's invokers are built as closures instead.
    -sDYNAMIC_EXECUTION=0
    -sENVIRONMENT=web,node -sNODEJS_CATCH_EXIT=0 -sNODEJS_CATCH_REJECTION=0
    -sEXPORTED_FUNCTIONS=_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=HEAPU8,HEAPF64)

  set(parts ${factory} ${QUARN_WASM_COMMON}/boundary.js ${dir}/adapter.js)
  add_custom_command(OUTPUT ${script}
    COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${script}" "-DINPUTS=${parts}"
      -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/concatenate.cmake
    DEPENDS ${parts} ${component}_factory ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/concatenate.cmake
    COMMENT "Joining the ${component} script"
    VERBATIM)
  add_custom_target(${component}_js ALL DEPENDS ${script})
endfunction()
