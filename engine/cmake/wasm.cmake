# One self-contained script per component, build/wasm/js/<component>.js, that
# defines the component's global (e.g. QuarnStats) at once for a classic
# <script> and module.exports for Node's require. It is four pieces joined in
# this order (concatenate.cmake):
#
#   factories/wasm/<component>.js  createQuarnWasm_<component>(): the engine and
#                                  bindings as WebAssembly, inlined, compiled
#                                  synchronously (the fast build)
#   factories/js/<component>.js    createQuarnJs_<component>(): the same C++
#                                  compiled to JavaScript (-sWASM=0)
#   <component>-choice.js          createQuarnModule_<component>(): the first of
#                                  the two this page can run (engine-choice.js.in)
#   wasm/adapter.js                the component's JavaScript face, written once
#                                  over whichever module it is handed
#
# Why two builds: Qt 6.4's web engine (Chromium 102) refuses to compile more
# than 4 KB of WebAssembly synchronously on a page's main thread, with no
# switch to lift it, and the page's start-up needs the engine at once. Newer
# Chromium and Node compile it; there the JavaScript build is never run, but
# it is still parsed. Cost: each script is about 2.5 times larger, the engine
# is compiled twice, and the JavaScript build draws a large chart about half
# as fast (node engine/bench/js/chart-bench.js --javascript).
#
# Layout of a component folder:
#   wasm/bindings.cpp   embind bindings of the component
#   wasm/adapter.js     calls createQuarnModule_<component>() and defines the global

# Compile options of one copy of the engine library (and of whatever links it).
function(quarn_wasm_engine library exceptions)
  # Without exception support compiled in, a throw aborts the module instead
  # of reaching the catch in the bindings. WebAssembly's own exceptions
  # (-fwasm-exceptions) cost nothing until one is thrown; emscripten's
  # JavaScript-routed ones (-fexceptions) send every call that may throw
  # through JavaScript (a third of a large chart's time), but they are the only
  # kind a -sWASM=0 build has.
  target_compile_options(${library} PUBLIC ${exceptions})
  # std::string's members are extern templates compiled into the prebuilt
  # libc++, where even __is_long and __get_pointer stay calls: every append is
  # a chain of calls. Instantiating them here lets them inline (halves the
  # time of the number forms, which append millions of times for a big chart).
  target_compile_definitions(${library} PUBLIC _LIBCPP_DISABLE_EXTERN_TEMPLATE)
endfunction()

# One module factory of a component: `build` is wasm or js.
function(quarn_wasm_factory component build engine factory)
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${component}/wasm)
  set(target ${component}_${build}_factory)
  # Bindings inside a static library are dropped by the linker: keep them an object library.
  add_library(${component}_${build}_bindings OBJECT ${dir}/bindings.cpp)
  target_link_libraries(${component}_${build}_bindings PRIVATE ${engine})
  add_executable(${target} $<TARGET_OBJECTS:${component}_${build}_bindings>)
  target_link_libraries(${target} PRIVATE ${engine})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${component} SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/factories/${build})
  target_link_options(${target} PRIVATE
    --bind -O2 ${ARGN}
    -sMODULARIZE=1 -sEXPORT_NAME=${factory}
    -sSINGLE_FILE=1 -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web,node -sNODEJS_CATCH_EXIT=0 -sNODEJS_CATCH_REJECTION=0
    -sEXPORTED_FUNCTIONS=_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=HEAPF64)
endfunction()

function(quarn_wasm_component component)
  set(factories ${CMAKE_BINARY_DIR}/factories)
  set(script ${CMAKE_BINARY_DIR}/js/${component}.js)
  set(choice ${factories}/${component}-choice.js)
  set(adapter ${CMAKE_CURRENT_SOURCE_DIR}/${component}/wasm/adapter.js)

  quarn_wasm_factory(${component} wasm quarn_engine createQuarnWasm_${component}
    -fwasm-exceptions)
  quarn_wasm_factory(${component} js quarn_engine_js createQuarnJs_${component}
    -fexceptions -sWASM=0)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/engine-choice.js.in ${choice} @ONLY)

  set(parts ${factories}/wasm/${component}.js ${factories}/js/${component}.js ${choice} ${adapter})
  add_custom_command(OUTPUT ${script}
    COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${script}" "-DINPUTS=${parts}"
      -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/concatenate.cmake
    DEPENDS ${parts} ${component}_wasm_factory ${component}_js_factory
      ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/concatenate.cmake
    COMMENT "Joining the ${component} script"
    VERBATIM)
  add_custom_target(${component}_js ALL DEPENDS ${script})
endfunction()
