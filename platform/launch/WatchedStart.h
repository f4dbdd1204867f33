#pragma once
// Starting an outside program and hearing later how it ended, without
// waiting for it: the window that started it goes on answering the user
// while the program runs, however long that is.
#include <QString>
#include <QStringList>

#include <functional>

namespace launch {

// How a started program ended: true when it ran and exited with 0.
using Ended = std::function<void(bool succeeded)>;

// Starts program (a path) with arguments, without a shell, its standard
// input on the null device and its output and errors where this process's
// go, and returns at once. ended is called once, from the event loop: with
// false when the program could not be started, crashed or exited with
// anything but 0. A program still running when this process ends is left
// running: it may be the user's mail program or viewer by then.
void StartWatched(const QString& program, const QStringList& arguments, Ended ended);

}  // namespace launch
