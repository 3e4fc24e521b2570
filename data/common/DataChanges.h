// Every change of the user's data files (the lists, the marks, the folders) is noted here as
// it is made, so that the document can write it soon instead of at the next save or exit.
//
// The listener is called on the thread that made the change, at once, and must only note that
// a save is due (the change may be half made: the caller has not returned yet).
// Threads: any thread may note a change; SetDataChangeListener belongs to the thread that
// starts and ends the document.
#pragma once

#include <functional>

void NoteDataChange();
// Null: none. Returns the listener it replaces.
std::function<void()> SetDataChangeListener(std::function<void()> listener);
