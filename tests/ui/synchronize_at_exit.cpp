// A program that ends while a background work waits for a hand-over to the user-interface
// thread, which runs no event any more: it has to end all the same (test_callpattern runs it).

#include "ui/async.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
std::atomic<bool> g_waiting{false};
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    dorava::Async([] {
        g_waiting = true;
        dorava::Synchronize([] {});
    })->Await([] {});
    while (!g_waiting)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 0; // the application goes without having run a single event
}
