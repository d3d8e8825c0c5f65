#pragma once

// The busy pointer over the program's windows from now until the event loop next runs: for a
// command whose work (a window built and filled, a keyring asked, the browser engine started)
// comes before anything new shows. The waits the command makes on the way (`waitWhile`: a
// keyring's answer, a page) keep it although they run the events; a modal window's own loop,
// or a message box, ends it as it opens. A second call before then keeps it until that
// command is done too.
namespace BusyCursor {

void untilIdle();

} // namespace BusyCursor
