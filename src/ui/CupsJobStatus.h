#pragma once

namespace torva::ui {

// True when the last request that libcups made on this thread was refused
// (a queue that rejects jobs, a server gone). Qt's CUPS backend submits a
// print job inside QPainter::end() and drops libcups' answer; this reads it
// back on the same thread. False where libcups is not in use.
bool cupsRefusedLastRequest();

}  // namespace torva::ui
