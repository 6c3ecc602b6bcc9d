// A program whose application object ends while tasks are still handed to the main thread, as the
// program's own end does while a recording's end is handed over from its queues. MainThreadTest runs it:
// a test's own application object lasts as long as its process. Each task holds an object that, when it
// is let go of, prints "let go: <task>" and hands work to the main thread again, as a serial queue
// released on its own thread does; a task that runs prints "ran: <task>". The program prints "ended"
// last and ends with status 0, unless an exception or an abort ends it first.

#include "Util/MainThread.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

using namespace tarnvik;

namespace {

void print(const char* text, const char* name = nullptr)
{
    if (name)
        std::printf("%s: %s\n", text, name);
    else
        std::printf("%s\n", text);
    std::fflush(stdout);
}

class HandsOnWhenLetGo {
public:
    explicit HandsOnWhenLetGo(const char* name) : m_name(name) { }
    ~HandsOnWhenLetGo()
    {
        print("let go", m_name);
        util::dispatchToMain([name = m_name] { print("ran", name); });
    }

private:
    const char* m_name;
};

std::function<void()> task(const char* name)
{
    return [name, held = std::make_shared<HandsOnWhenLetGo>(name)] { print("ran", name); };
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<QCoreApplication> application(std::in_place, argc, argv);
    // Queued, but its turn never comes: it goes with the application, on the main thread.
    util::dispatchToMain(task("queued before the end"));
    application.reset();
    util::dispatchToMain(task("from the main thread after the end"));
    std::thread([] { util::dispatchToMain(task("from another thread after the end")); }).join();
    print("ended");
    return 0;
}
