// test_support/test_paths.h — the paths a test program reads: its data, the
// checkout, the programs it starts. Each is defined in a small source
// generated for the programs that have it (calvix_test_path in
// cmake/calvix_module.cmake), so that the sources using them compile alike
// in a checkout of any folder and ccache finds them again; a program that
// calls one it was not given fails to link.
#pragma once

namespace calvix::test_paths {

// Every test program: its module's tests/data folder, and the checkout.
const char* test_data();
const char* source_root();

// apps_calvix_tests: the program users run, as this build made it.
const char* calvix_program();

// ostrel_update_tests: the helper that plays the application's side of a
// finished update.
const char* update_finish_helper();

// ui_widgets_tests: the icons' painted places the icon tests compare with.
const char* icon_shapes();

}  // namespace calvix::test_paths
