#pragma once
// Copies of the document handed to programs outside the system (the mail
// program, the PDF viewer). Those programs read the file when they please,
// perhaps only when the user sends the mail or long after the program has
// ended, while the working copy changes with every edit and goes at exit.
// So each hand-over gets a copy of its own, in a new private folder below
// the user's cache folder, kept until the start-up a week later clears it.
#include <QDateTime>
#include <QString>

namespace quorvix {

// How long a hand-over copy is kept for the program that was given it.
constexpr qint64 kHandOverKeepDays = 7;

// Where the hand-over folders lie: "quorvix/hand-over" in the user's cache
// folder.
QString DefaultHandOverRoot();

// Copies file into a new folder (mode 0700) below root, under name (file's
// own name when empty), and returns the copy's path; "" when the copy cannot
// be made, which leaves nothing behind.
QString MakeHandOverCopy(const QString& file, const QString& root = DefaultHandOverRoot(), const QString& name = {});

// Removes a copy that no program will read, with its folder.
void RemoveHandOverCopy(const QString& copy);

// Removes the hand-over folders below root, with all they hold, that were
// last changed more than kHandOverKeepDays before now. Anything else below
// root stays.
void PruneHandOverFolders(const QDateTime& now = QDateTime::currentDateTime(),
                          const QString& root = DefaultHandOverRoot());

}  // namespace quorvix
