#pragma once

// The end of the session (SIGTERM at log-off or shutdown, SIGHUP from a closing terminal, SIGINT
// from Ctrl+C) would otherwise kill the program in the middle of a page it is submitting. Here
// the signal becomes a request that the program honours at a safe point: at once when it is
// idle, else when the work under way ends.
namespace Termination {

// Catches the signals. Call once, after the application object exists.
void install();

// Whether the program was asked to end; work looks before each step it may leave out.
bool requested();

// For a process whose work another process records (a child run of a schedule): a request to
// end stops its work at once, every wait included, instead of waiting for it.
void stopWorkOnRequest();

// While one lives, a request to end waits for it: the application quits when the last one
// goes, not inside its waits.
class Work {
public:
    Work();
    ~Work();
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
};

} // namespace Termination
