#pragma once
// Kernel services in the Windows shape: events and the waits on them, the
// tick and performance counters, Sleep.
//
// Handles. A HANDLE names a kernel object: an event made by CreateEventA, or
// the handle of a TThread (rtl/Threads.h), which becomes signalled when the
// thread has ended and stays so. Every function checks the handles it is
// given against the table of open handles, so a null, closed or made-up
// handle gives the documented failure result instead of a crash.
//
// Objects are reference-counted: a wait holds a reference to each object it
// waits on, so CloseHandle never frees an object under a waiting thread.
// Closing a handle that other threads are waiting on ends those waits: a
// wait that is not satisfied by a signalled object then returns WAIT_FAILED
// (instead of waiting for an object nobody can signal any more).
//
// Waits called on the worker of a TThread are the blocking points at which a
// suspended worker stops (cooperative suspension, see rtl/Threads.h):
//  - a worker that is suspended when it calls a wait or Sleep stops before
//    the wait begins; the time-out starts when it runs again;
//  - a wait in progress keeps its deadline while the worker is suspended and
//    does not return while the worker is suspended. When the worker resumes,
//    an object signalled in the meantime ends the wait (WAIT_OBJECT_0 + i;
//    an auto-reset event is reset by this wait then); otherwise a deadline
//    that has passed ends it with WAIT_TIMEOUT at once; otherwise the wait
//    goes on until its deadline.
// On other threads (the user-interface thread, plain std::threads) waits
// behave as usual. A wait never serves TThread::Synchronize requests.

#include <cstdint>

#include "rtl/WinTypes.h"

struct KernelObject;
using HANDLE = KernelObject*;

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// Creates an event. manualReset: the event stays signalled until ResetEvent;
// otherwise (auto-reset) the wait that it ends resets it, so one SetEvent
// releases one waiter. initialState: signalled at once. security is
// ignored, and so is name: named (shared) events are not supported, every
// call makes a new event. Never returns null.
HANDLE CreateEventA(void* security, BOOL manualReset, BOOL initialState, const char* name);
// Signals / clears an event. FALSE for a handle that is not an open event.
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Closes a handle. FALSE for a handle that is not open (closing twice
// fails the second time). The handle of a TThread belongs to the thread
// object and must not be closed by others.
BOOL CloseHandle(HANDLE handle);

// Waits up to ms milliseconds (INFINITE: without limit, 0: only tests) for
// the object. WAIT_OBJECT_0 when it is signalled, WAIT_TIMEOUT, or
// WAIT_FAILED for a handle that is not open or that is closed during the
// wait.
DWORD WaitForSingleObject(HANDLE handle, DWORD ms);
// Waits for any (waitAll FALSE) or all (waitAll TRUE) of count objects.
// Wait-any returns WAIT_OBJECT_0 + the lowest index among the signalled
// objects and resets only that one if it is an auto-reset event. Wait-all
// returns WAIT_OBJECT_0 once all are signalled at the same moment and
// resets the auto-reset ones among them; nothing is reset while only some
// are signalled. WAIT_TIMEOUT when the time ran out; WAIT_FAILED for bad
// arguments (count 0 or above MAXIMUM_WAIT_OBJECTS, a null array, a handle
// that is not open, the same handle twice in a wait-all) or when one of the
// handles is closed during the wait.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms);

// Waits ms milliseconds. On a TThread worker it is a blocking point like a
// wait (above); Sleep(0) gives up the processor once. Sleep(INFINITE) never
// returns.
void Sleep(DWORD ms);

// Milliseconds of the monotonic clock (since boot), modulo 2^32: it wraps
// after about 49.7 days. Compute intervals as `GetTickCount() - start` in
// DWORD (ElapsedTicks below), which stays right across the wrap.
DWORD GetTickCount();
// The 32-bit tick count for a 64-bit millisecond count (what GetTickCount
// does with the clock's value).
constexpr DWORD TickCountFromMilliseconds(uint64_t ms) { return static_cast<DWORD>(ms); }
// Milliseconds from tick count `start` to tick count `now`, modulo 2^32.
constexpr DWORD ElapsedTicks(DWORD start, DWORD now) { return now - start; }

// The performance counter: the monotonic clock in nanoseconds, so the
// frequency is 1 000 000 000. FALSE (and nothing written) for a null
// pointer.
BOOL QueryPerformanceFrequency(int64_t* frequency);
BOOL QueryPerformanceCounter(int64_t* count);

// The kernel's id of the calling thread (the same numbers as
// TThread::ThreadID and MainThreadID).
DWORD GetCurrentThreadId();
