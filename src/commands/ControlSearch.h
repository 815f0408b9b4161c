#pragma once

class EditControl;
class QWidget;

// The control's search commands on its search state (FindText, ReplText, SearchWholeWord,
// SearchCaseSensitive, SearchRegExp): 174 find previous, 176 find next, 177 bookmark every line
// with a match, 171 replace all in the text, 172 replace all in the selection. Plain searches go
// to the control; regular expressions run here on RegexSearch, which cannot crash on long lines
// or hang on a runaway pattern. Returns false, after telling the user unless `quiet`, when the
// pattern does not compile or the search was stopped at its time limit.
bool RunSearchCommand(EditControl *control, int command, QWidget *parent, bool quiet = false);
