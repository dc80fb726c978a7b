// Resource ids of the framework's Windows tests.
#pragma once

#define IDS_TEST_TICK 29010
#define IDS_TEST_MISSING 29099
