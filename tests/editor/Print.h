#pragma once
// Readable QString values in test failure messages (the printer lives with the test support).
#include "TestEnv.h"
