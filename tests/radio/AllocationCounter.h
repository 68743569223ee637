#pragma once
// Every allocation through operator new in the receiver's test program is
// counted, so that a test can tell that processing allocates nothing.

namespace radio_test {
long Allocations();
}
