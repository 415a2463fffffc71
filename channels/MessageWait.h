#pragma once
// Waits that let pending events run: the connect polls, the local chunk
// sends. Built on a local event loop so timers and socket events go on.
void WaitWithEvents(int ms);
