// The application that the single-launch tests start as separate processes.
//
//   test_kit_launch --instance SIGNATURE MODE
//
// prints "ready" once its application runs and "activated" each time a second launch brings it
// forward; in mode "quit-on-activate" it then quits, in mode "stay" it runs until killed.
#pragma once

constexpr const char* kInstanceFlag = "--instance";

int run_instance(int argc, char** argv);
