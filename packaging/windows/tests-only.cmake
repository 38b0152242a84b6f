# SPDX-License-Identifier: GPL-3.0-or-later
# A Windows build while the file layer has no Windows part yet: only the tests
# whose code needs no file layer, run under Wine by scripts/windows.sh test.
include(CTest)
set(GRX_CHECK_LOG ${PROJECT_SOURCE_DIR}/tests/support/check-log.sh)
set(GRX_WINE_RUN ${PROJECT_SOURCE_DIR}/tests/support/wine-run.sh)

# The pattern matcher and the code page, the file layer's pure parts.
add_library(grx_files_pure STATIC src/files/wildcard.cpp src/files/codepage.cpp)
target_include_directories(grx_files_pure PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(grx_files_pure PUBLIC grx_settings Qt6::Core)

add_executable(test_wildcard tests/files/test_wildcard.cpp)
target_link_libraries(test_wildcard PRIVATE grx_files_pure Qt6::Test)
add_test(NAME test_wildcard COMMAND bash ${GRX_CHECK_LOG} bash ${GRX_WINE_RUN} $<TARGET_FILE:test_wildcard>)
set_tests_properties(test_wildcard PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
