#include <gtest/gtest.h>

#include "FakeRigTarget.h"
#include "rigctl/RigProtocol.h"
