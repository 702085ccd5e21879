# The floor of the start-up benchmark (bench/startup_bench.sh): a minimal Qt Widgets window.
if(TARGET Qt6::Widgets)
  add_executable(minimal_window ${CMAKE_CURRENT_LIST_DIR}/minimal_window.cpp)
  target_link_libraries(minimal_window PRIVATE Qt6::Widgets)
endif()
