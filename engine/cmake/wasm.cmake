# One self-contained script per component: the module (wasm inlined), its
# bindings and the component's JavaScript adapter, which defines the global
# (e.g. QuarnStats) for a classic <script> and module.exports for Node.
#
# Layout of a component folder:
#   wasm/bindings.cpp   embind bindings of the component
#   wasm/adapter.js     runs after the module is created (extern-post-js);
#                       receives the module as `createModule()` result
function(quarn_wasm_component component)
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${component}/wasm)
  set(target ${component}_js)
  # Bindings inside a static library are dropped by the linker: keep them an object library.
  add_library(${component}_bindings OBJECT ${dir}/bindings.cpp)
  target_link_libraries(${component}_bindings PRIVATE quarn_engine)
  add_executable(${target} $<TARGET_OBJECTS:${component}_bindings>)
  target_link_libraries(${target} PRIVATE quarn_engine)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${component} SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/js)
  target_link_options(${target} PRIVATE
    --bind -O2 -fwasm-exceptions
    -sMODULARIZE=1 -sEXPORT_NAME=createQuarnModule_${component}
    -sSINGLE_FILE=1 -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web,node -sNODEJS_CATCH_EXIT=0 -sNODEJS_CATCH_REJECTION=0
    -sEXPORTED_FUNCTIONS=_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=HEAPF64
    --extern-post-js ${dir}/adapter.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${dir}/adapter.js)
endfunction()
