// Kit-internal: a thread started for work at the start of the program and kept, once that work is
// done, to run the first looper that starts a thread of its own. A thread that ends runs the C
// library's clean-up for threads, which brings code into memory that the program has no other use
// for (its resolver's and RPC's, about 0.1 MiB), and a thread costs its creation: the start makes
// one thread where it would make two and end one.
#pragma once

#include <functional>
#include <optional>
#include <thread>

namespace kit {

namespace spare_thread {

// Starts the spare: a thread that runs `work`, then waits to be taken or released. At most one
// spare exists at a time; while one does, this does nothing.
void Start(std::function<void()> work);
// The spare, which runs `body` once its work is done, or nothing (and `body` is left as it was)
// when there is no spare to take.
std::optional<std::thread> Take(std::function<void()>& body);
// Lets a spare that nobody took end, and waits until it has (its work included).
void Release();

}  // namespace spare_thread

}  // namespace kit
