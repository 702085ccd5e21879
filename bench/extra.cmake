# The floor of the start-up benchmark (bench/startup_bench.sh): a minimal Qt Widgets window.
if(TARGET Qt6::Widgets)
  add_executable(minimal_window ${CMAKE_CURRENT_LIST_DIR}/minimal_window.cpp)
  target_link_libraries(minimal_window PRIVATE Qt6::Widgets)
endif()

# Tool screens: from a change of their inputs to the next painted frame (offscreen).
if(TARGET vaastu_shell)
  add_executable(screens_bench ${CMAKE_CURRENT_LIST_DIR}/screens_bench.cpp)
  target_link_libraries(screens_bench PRIVATE vaastu_shell benchmark::benchmark)
endif()

# The floor-plan canvas: one redraw of a 4000 × 3000 plan with every overlay on.
if(TARGET vaastu_shell)
  add_executable(floor_plan_bench ${CMAKE_CURRENT_LIST_DIR}/floor_plan_bench.cpp)
  target_link_libraries(floor_plan_bench PRIVATE vaastu_shell benchmark::benchmark)
endif()
