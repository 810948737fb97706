// Test binary for single launch and resources. It carries single-launch resources of its own, so
// that started with --instance it is a single-launch application like the program; without it,
// it runs the tests, which start such instances as separate processes.
#include "Instance.h"

#include <AppResources.h>
#include <ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <cstring>

B_APP_RESOURCES({
	.signature = "application/x-vnd.test-launch",
	.file_type = "application/x-vnd.Be-elfexecutable",
	.version = {1, 2, 3, B_APPV_BETA, 7, "v1.2.3", "launch test"},
	.launch_flags = B_SINGLE_LAUNCH,
});

int main(int argc, char** argv)
{
	if (argc >= 2 && strcmp(argv[1], kInstanceFlag) == 0)
		return run_instance(argc - 2, argv + 2);
	ScratchEnvironment::Install();
	::testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
