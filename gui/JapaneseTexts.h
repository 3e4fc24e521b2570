// The texts the toolkit writes itself (stock button labels, message-box buttons, month and
// weekday names of the calendars, the date picker's date) in Japanese on any locale, as the
// program's own texts are.
//
// Contract: UseJapaneseTexts runs once on the UI thread after the toolkit has started and
// before the first window. With a Japanese UTF-8 locale installed it becomes the program's
// locale (numbers are read and written without the locale, so nothing else changes); without
// one, wx's own Japanese message catalogue still gives the stock texts, and the calendars keep
// the system's names. Returns whether the Japanese locale is in force.
#pragma once

bool UseJapaneseTexts();
